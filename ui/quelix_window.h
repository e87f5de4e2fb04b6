#pragma once

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quelix {

class DirectoryList;
class DriveList;

// The program's one window: five parameter fields, the winding direction, the output
// drive, directory and file name, and the Convert and Exit buttons. Its handlers read
// the controls and hand them to the conversion; they hold no logic of it.
class Quelix : public QWidget {
    Q_OBJECT
public:
    explicit Quelix(QWidget* parent = nullptr);

    // Where the last run wrote, or would have written; empty before the first run.
    QString outputPath() const { return outputPath_; }

private:
    void command1Click();
    void command2Click();
    void drive1Change(const QString& root);

    QLabel* label1_;
    QLabel* label2_;
    QLabel* label3_;
    QLabel* label4_;
    QLabel* label5_;
    QLabel* label6_;
    QLineEdit* text1_;
    QLineEdit* text2_;
    QLineEdit* text3_;
    QLineEdit* text4_;
    QLineEdit* text5_;
    QLineEdit* text10_;
    QGroupBox* frame1_;
    QRadioButton* option1_;
    QRadioButton* option2_;
    QPushButton* command1_;
    QPushButton* command2_;
    DriveList* drive1_;
    DirectoryList* dir1_;

    QString outputPath_;
};

} // namespace quelix

#pragma once

#include "conversion/convert.h"

#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace quelix {

class DirectoryList;
class DriveList;
class PreviewWindow;

// The program's one window: five parameter fields, the winding direction, the output
// drive, directory and file name, and the Convert and Exit buttons. Its handlers read
// the controls and hand them to the conversion; they hold no logic of it.
//
// The controls sit on the form (object name "QuelixForm") exactly as it was drawn; the
// menu bar above it (表示 → プレビュー, F5) is outside the form, so it moves nothing.
//
// Each control keeps the name the form gives it as its Qt object name, so that tests
// and tools find it; the code names it by role:
//
//   Form name  Role                         Member
//   Drive1     drive of the output folder   driveList_
//   Dir1       output folder                directoryList_
//   Label2     caption of the file name     fileNameCaption_
//   Text10     output file name             fileNameEdit_
//   Label1     caption "直径"               diameterCaption_
//   Text1      diameter D                   diameterEdit_
//   Label3     caption "ピッチ"             pitchCaption_
//   Text2      pitch P                      pitchEdit_
//   Label4     caption "巻数"               turnsCaption_
//   Text3      number of turns N            turnsEdit_
//   Frame1     winding direction            directionFrame_
//   Option1    right-handed                 rightHandedOption_
//   Option2    left-handed                  leftHandedOption_
//   Label5     caption "径増分"             diameterIncrementCaption_
//   Text4      diameter increment per turn  diameterIncrementEdit_
//   Label6     caption "ピッチ増分"         pitchIncrementCaption_
//   Text5      pitch increment per turn     pitchIncrementEdit_
//   Command1   Convert                      convertButton_
//   Command2   Exit                         exitButton_
class Quelix : public QWidget {
    Q_OBJECT
public:
    explicit Quelix(QWidget* parent = nullptr);

    // What the last Convert run did; empty before the first run.
    const ConvertResult& lastRun() const { return lastRun_; }
    // The preview window, once it has been opened.
    PreviewWindow* preview() const { return preview_; }

private:
    ConvertRequest currentRequest() const;
    void convertClicked();
    void exitClicked();
    void driveChanged(const QString& root);
    void previewChosen();
    void fieldsChanged();

    QMenuBar* menuBar_;
    QAction* previewAction_;
    QWidget* form_;
    DriveList* driveList_;
    DirectoryList* directoryList_;
    QLabel* fileNameCaption_;
    QLineEdit* fileNameEdit_;
    QLabel* diameterCaption_;
    QLineEdit* diameterEdit_;
    QLabel* pitchCaption_;
    QLineEdit* pitchEdit_;
    QLabel* turnsCaption_;
    QLineEdit* turnsEdit_;
    QGroupBox* directionFrame_;
    QRadioButton* rightHandedOption_;
    QRadioButton* leftHandedOption_;
    QLabel* diameterIncrementCaption_;
    QLineEdit* diameterIncrementEdit_;
    QLabel* pitchIncrementCaption_;
    QLineEdit* pitchIncrementEdit_;
    QPushButton* convertButton_;
    QPushButton* exitButton_;

    PreviewWindow* preview_ = nullptr;
    ConvertResult lastRun_;
};

} // namespace quelix

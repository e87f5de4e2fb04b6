#pragma once

#include "conversion/convert.h"
#include "form/folder_rows.h"
#include "form/form_request.h"
#include "form/form_table.h"

#include <QWidget>

#include <array>

class QAction;
class QMenuBar;

namespace quelix {

class DirectoryList;
class DriveList;
class PreviewWindow;
class SpringWindow;

// The program's one window: five parameter fields, the winding direction, the output
// drive, directory and file name, and the Convert and Exit buttons. Its handlers read
// the controls and hand them to the conversion; they hold no logic of it.
//
// The form (object name "QuelixForm") is built from the table in form/form_table.h:
// each control has its object name from there ("Text1", "Command1"), and the code and
// the tests reach it by its role through control(). The menu bar above the form
// (表示 → プレビュー, F5; ばね → ばねの設計) is outside it, so it moves nothing. The title shows the open
// folder: "Quelix — /home/me/図面".
class QuelixWindow : public QWidget {
    Q_OBJECT
public:
    explicit QuelixWindow(QWidget* parent = nullptr);
    ~QuelixWindow() override;

    // What the last Convert run did; empty before the first run.
    const ConvertResult& lastRun() const { return lastRun_; }
    // The preview window, once it has been opened.
    PreviewWindow* preview() const { return preview_; }
    // The spring window, once it has been opened.
    SpringWindow* springWindow() const { return spring_; }
    QWidget* control(form::ControlRole role) const { return controls_[static_cast<std::size_t>(role)]; }

protected:
    void changeEvent(QEvent* event) override;
    // The spring window, a window of its own, closes with the form.
    void closeEvent(QCloseEvent* event) override;

private:
    void makeMenuBar();
    void makeForm();
    void orderTabs();
    void connectControls();
    template <typename Widget> Widget* controlAs(form::ControlRole role) const;
    QString fieldText(form::ControlRole role) const;
    form::FormEntry currentEntry() const;
    ConvertRequest currentRequest() const;
    void convertClicked();
    void exitClicked();
    void driveChanged(const QString& root);
    void folderChanged();
    void previewChosen();
    void springChosen();
    void fieldsChanged();

    QMenuBar* menuBar_ = nullptr;
    QAction* previewAction_ = nullptr;
    QAction* springAction_ = nullptr;
    QWidget* form_ = nullptr;
    std::array<QWidget*, form::kControlCount> controls_{};
    DriveList* driveList_ = nullptr;
    DirectoryList* directoryList_ = nullptr;
    form::DriveFolders driveFolders_;

    PreviewWindow* preview_ = nullptr;
    SpringWindow* spring_ = nullptr;
    ConvertResult lastRun_;
};

} // namespace quelix

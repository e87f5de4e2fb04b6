#pragma once

#include "conversion/convert.h"
#include "form/spring_form.h"

#include <QDialog>

#include <array>
#include <functional>

class QTableWidget;

namespace quelix {

class PreviewWindow;

// The spring window (ばね → ばねの設計): the inputs of a compression spring, its figures
// and notes as the user types, its own preview and its own Convert. Its controls come
// from the table in form/spring_form.h, each with its object name from there, and the
// code and the tests reach them by role through control(). The figures and notes are
// what springSummary() says; a warning shows in the notes and opens no message box.
//
// A modeless dialog, so that Enter presses Convert and Escape closes it as in any other
// dialog; it stays open beside the form. It is a window of its own (Qt::Window, no parent
// widget), not the form's dialog: a window manager keeps a dialog above its parent, and
// this one would hide the form's file name and folders, which its Convert writes to.
// Whoever makes it deletes it. Under the figures it shows where Convert writes
// (springDestination()), which formChanged() brings up to date.
class SpringWindow : public QDialog {
    Q_OBJECT
public:
    // The form's request, of which the folder, the file name and the template are read
    // whenever the window makes a request of its own.
    using FormRequest = std::function<ConvertRequest()>;

    explicit SpringWindow(FormRequest formRequest);

    // The form's folder or file name changed: the destination shown follows.
    void formChanged();

    QWidget* control(form::SpringControlRole role) const { return controls_[static_cast<std::size_t>(role)]; }
    // The run Convert would make now.
    ConvertRequest currentRequest() const;
    // What the last Convert run did; empty before the first run.
    const ConvertResult& lastRun() const { return lastRun_; }
    // The spring's own preview, once it has been opened.
    PreviewWindow* preview() const { return preview_; }
    // The profile's rows (SpringControlRole::ProfileTable), one column a ProfileColumn.
    QTableWidget* profileTable() const;

protected:
    // The focus ring shows from the start, as in the form.
    void changeEvent(QEvent* event) override;
    // Its preview goes with it.
    void hideEvent(QHideEvent* event) override;

private:
    form::SpringEntry currentEntry() const;
    void fieldsChanged();
    void kindChosen(form::SpringControlRole choice, int index);
    void copyClicked();
    // 行を追加: an empty row at the end, its first cell current. 行を削除: the current row, else the last.
    void addProfileRow();
    void removeProfileRow();
    // Gives a figure the room its text needs (showWhole() in the .cpp says where).
    void showWhole(form::SpringControlRole figure);
    void convertClicked();
    void previewClicked();

    FormRequest formRequest_;
    std::array<QWidget*, form::kSpringControlCount> controls_{};
    PreviewWindow* preview_ = nullptr;
    ConvertResult lastRun_;
    // The entry as last shown, before a kind choice changes: what its number meant.
    form::SpringEntry shownEntry_;
};

} // namespace quelix

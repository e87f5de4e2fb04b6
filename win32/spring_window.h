#pragma once

#include "conversion/convert_request.h"
#include "form/load_diagram.h"
#include "form/spring_form.h"
#include "win32/window_procedure.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

namespace quelix::win32_ui {

class PreviewWindow;
class ProfileGrid;

// The spring window (ばね → ばねの設計), as the Qt window shows it: the inputs of a
// compression spring, built from the table in form/spring_form.h as the form is built
// from its own, the figures and notes springSummary() gives for them, following every
// keystroke, a Convert of its own and a preview of its own. It writes into the folder
// open in the form under the form's file name, with the form's template, and shows
// where that is. Closing it hides it; the form keeps it, and it goes with the form. A
// window of its own, not owned by the form, so that the form comes to the front when
// clicked. Control IDs: win32/control_ids.h.
class SpringWindow {
public:
    // The form's request, of which the folder, the file name and the template are read
    // whenever the window makes a request of its own.
    using FormRequest = std::function<ConvertRequest()>;

    // A window placed beside `owner` (the form), not shown yet.
    static std::unique_ptr<SpringWindow> create(HINSTANCE instance, HWND owner, FormRequest formRequest);
    ~SpringWindow();
    SpringWindow(const SpringWindow&) = delete;
    SpringWindow& operator=(const SpringWindow&) = delete;

    HWND handle() const { return window_; }
    // Shows and activates the window: the first time beside its owner.
    void show();
    // Gives the window the keys a dialog would take; true when `message` was handled.
    bool translateKey(MSG& message);
    // The form's folder or file name changed: the destination shown follows.
    void formChanged();

private:
    SpringWindow(HWND owner, FormRequest formRequest);
    friend struct WindowProcedure<SpringWindow>;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layOut(UINT dpi);
    // The scroll bars, where the window is smaller than its page (a small screen at 150 %):
    // their ranges after a resize, a request from one of them, and the scrolling itself.
    void updateScrollBars();
    void scrolled(int bar, int request);
    void scrollTo(int x, int y);
    void scrollIntoView(HWND control);
    void command(int id, int notification);
    form::SpringEntry entry() const;
    ConvertRequest currentRequest() const;
    void inputsChanged();
    void kindChosen(form::SpringControlRole choice);
    void copyClicked();
    void convertClicked();
    void previewClicked();
    void hide();
    // Paints the load–height diagram into its owner-drawn panel.
    void paintDiagram(const DRAWITEMSTRUCT& item) const;

    HWND owner_;
    FormRequest formRequest_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HWND lastFocus_ = nullptr;
    bool placed_ = false;
    SIZE page_{}; // the table's size at the window's DPI
    POINT scroll_{}; // how far the page is scrolled
    bool updatingScrollBars_ = false;
    // The entry as last shown, before a kind choice changes: what its number meant.
    form::SpringEntry shownEntry_;
    std::unique_ptr<PreviewWindow> preview_;
    std::unique_ptr<ProfileGrid> profileGrid_; // the profile's rows
    std::optional<form::LoadDiagram> diagram_; // of the spring as it stands; none while refused
};

} // namespace quelix::win32_ui

#pragma once

#include "conversion/preview_picture.h"
#include "form/preview_model.h"
#include "win32/window_procedure.h"

#include <windows.h>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace quelix::win32_ui {

// The preview of the drawing a Convert run would write, as the Qt window shows it: from
// above, from the front (a spring's wire outlined around its centre line) and turned with
// the mouse, with the figures a spring maker reads off a coil, painted with GDI from
// conversion/preview_projection.h. It follows the fields after a short pause in typing
// and computes on a worker thread, so the form never waits for it. Where a run would
// refuse the fields, it shows that refusal in place of the views; it never opens a
// message box. Control IDs: win32/control_ids.h.
class PreviewWindow {
public:
    // A window owned by `owner`, titled `title` (UTF-8), not shown yet.
    static std::unique_ptr<PreviewWindow> create(HINSTANCE instance, HWND owner, std::string_view title);
    ~PreviewWindow();
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    HWND handle() const { return window_; }
    // The fields to preview; the picture follows once typing pauses.
    void setFields(const ConvertRequest& fields);
    // Shows the window: the first time beside its owner, inside the screen.
    void show();

private:
    PreviewWindow(HWND owner);
    friend struct WindowProcedure<PreviewWindow>;
    static LRESULT CALLBACK viewProcedure(HWND view, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layOut();
    void schedule();
    void compute();
    void computed();
    void showPicture();
    void paintView(HWND view, HDC target) const;

    HWND owner_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = 96;
    bool placed_ = false;

    // The fields, the angles and the scheduling; the worker and what it hands back.
    form::PreviewModel model_;
    std::thread worker_;
    std::mutex resultLock_;
    std::optional<PreviewPicture> result_;
    PreviewPicture picture_;
    // The figure captions the layout last measured: other captions need another layout.
    std::wstring laidOutCaptions_;
    bool hasPicture_ = false;
};

} // namespace quelix::win32_ui

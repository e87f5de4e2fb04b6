#pragma once

#include "conversion/convert.h"
#include "windows/directory_list.h"
#include "windows/drive_list.h"

#include <windows.h>

#include <memory>
#include <string>

namespace quelix::windows {

// The program's one window on Windows, the same form as the Qt window: five parameter
// fields, the winding direction, the output drive, folder and file name, and the
// Convert and Exit buttons, laid out in twips scaled to the monitor's DPI in the
// system's message font. Its handlers read the controls and hand them to the
// conversion; they hold no logic of it. Control names and IDs: windows/control_ids.h.
class QuelixWindow {
public:
    // `startDirectory` is the folder the program started in: the directory list opens
    // there, and every run reads its template, PreData.txt, from there.
    static std::unique_ptr<QuelixWindow> create(HINSTANCE instance, std::wstring startDirectory);
    ~QuelixWindow();
    QuelixWindow(const QuelixWindow&) = delete;
    QuelixWindow& operator=(const QuelixWindow&) = delete;

    HWND handle() const { return window_; }
    // Gives the window the keys a dialog would take; true when `message` was handled.
    bool translateKey(MSG& message);

private:
    explicit QuelixWindow(std::wstring startDirectory);
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layOut(UINT dpi);
    void convertClicked();
    void exitClicked();
    void driveChanged();
    std::string fieldText(int id) const;

    std::wstring startDirectory_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HWND lastFocus_ = nullptr;
    std::unique_ptr<DriveList> driveList_;
    std::unique_ptr<DirectoryList> directoryList_;
    ConvertResult lastRun_;
};

} // namespace quelix::windows

#pragma once

// The harness of the window tests: drives quelix.exe as a user would, from another
// process: finds its controls by role (their IDs follow from the form's table), types with
// WM_SETTEXT, clicks with a posted BM_CLICK (a sent one would not return while the click's
// message box is open), reads each message box and presses its OK, and reads the
// previews' pixels off the screen. One file of tests a window: form_window_test.cpp,
// preview_window_test.cpp, spring_window_test.cpp.
#include "conversion/convert.h"
#include "conversion/preview_picture.h"
#include "conversion/spring_materials.h"
#include "conversion/windows/utf16.h"
#include "form/captions.h"
#include "form/folder_rows.h"
#include "form/form_table.h"
#include "form/preview_layout.h"
#include "form/preview_model.h"
#include "form/spring_form.h"
#include "win32/control_ids.h"

#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/support/drawing_comparison.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace quelix::window_test {

namespace fs = std::filesystem;
using namespace quelix::win32_ui;
using form::ControlRole;
using quelix::win32::narrow;
using quelix::win32::widen;
using namespace std::chrono_literals;

constexpr auto kPatience = 15s;

inline std::string utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline fs::path fromUtf8(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

inline std::string textOf(HWND window)
{
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(
        window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length);
    return narrow(std::wstring_view(text, length));
}

inline std::wstring classOf(HWND window)
{
    wchar_t name[256] = {};
    return std::wstring(name, static_cast<std::size_t>(::GetClassNameW(window, name, std::size(name))));
}

template <typename Condition> bool waitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

struct WindowSearch {
    DWORD processId;
    const std::wstring* className;
    bool hiddenToo;
    std::vector<HWND> found;
};

// Named, not a lambda, for the stdcall convention 32-bit Windows asks of WNDENUMPROC.
inline BOOL CALLBACK collectWindowOfClass(HWND window, LPARAM parameter)
{
    auto& s = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == s.processId && (s.hiddenToo || ::IsWindowVisible(window)) && classOf(window) == *s.className)
        s.found.push_back(window);
    return TRUE;
}

// The top-level windows of a process that have the given class: the visible ones, or all.
inline std::vector<HWND> windowsOf(DWORD processId, const std::wstring& className, bool hiddenToo = false)
{
    WindowSearch search{processId, &className, hiddenToo, {}};
    ::EnumWindows(collectWindowOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The preview's colours, told apart by hue as a person would: the helix blue, the base
// circle orange.
inline bool isHelixColour(std::uint32_t pixel)
{
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return b > r + 60 && b > g + 30;
}

inline bool isCircleColour(std::uint32_t pixel)
{
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return r > b + 80 && r > g + 30;
}

// The wire's grey, darker than the guide lines.
inline bool isWireColour(std::uint32_t pixel)
{
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return r == g && g == b && r >= 40 && r <= 100;
}

inline bool isYellow(std::uint32_t pixel)
{
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return r >= 180 && g >= 140 && b <= 100;
}

inline bool isBlue(std::uint32_t pixel)
{
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return b >= 140 && r <= 110;
}

// A message box as the user sees it.
struct MessageBoxSeen {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    bool icon = false;
    // The icon's colours as painted: a warning's triangle is yellow, information's mark blue.
    bool yellowIcon = false;
    bool blueIcon = false;
};

// quelix.exe started in a folder of its own, and the helpers to drive it.
class QuelixWindowTest : public ::testing::Test {
protected:
    QuelixWindowTest()
        : startFolder_(temp_.path() / "Quelix")
    {
        fs::create_directory(startFolder_);
        test::writeFile(startFolder_ / "PreData.txt", test::shippedTemplate());
    }

    ~QuelixWindowTest() override
    {
        if (process_.hProcess != nullptr) {
            if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
                ::TerminateProcess(process_.hProcess, 1);
            ::CloseHandle(process_.hProcess);
            ::CloseHandle(process_.hThread);
        }
    }

    void start()
    {
        std::wstring commandLine = L"\"" + widen(QUELIX_EXECUTABLE) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
            startFolder_.c_str(), &startup, &process_))
            << "cannot start " << QUELIX_EXECUTABLE << ": error " << ::GetLastError();
        ::WaitForInputIdle(process_.hProcess, 10000);
        ASSERT_TRUE(waitFor([this] {
            const auto found = windowsOf(process_.dwProcessId, kWindowClassName);
            window_ = found.empty() ? nullptr : found.front();
            return window_ != nullptr;
        })) << "the Quelix window did not appear";
        // On a busy machine the window may take a while to answer at its first start; the
        // texts are read once it does.
        DWORD_PTR ignored = 0;
        ASSERT_NE(::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored), 0)
            << "the Quelix window does not answer";
    }

    HWND control(ControlRole role) const { return ::GetDlgItem(window_, controlId(role)); }
    std::string text(ControlRole role) const { return textOf(control(role)); }
    void type(ControlRole role, const std::string& text)
    {
        const std::wstring wide = widen(text);
        ::SendMessageW(control(role), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    void click(ControlRole role) { ASSERT_TRUE(::PostMessageW(control(role), BM_CLICK, 0, 0)); }
    bool checked(ControlRole role) const { return ::SendMessageW(control(role), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // Reads the message box that is open or about to open, and presses its OK.
    MessageBoxSeen answerMessageBox()
    {
        HWND box = nullptr;
        EXPECT_TRUE(waitFor([&] {
            const auto boxes = windowsOf(process_.dwProcessId, L"#32770");
            box = boxes.empty() ? nullptr : boxes.front();
            return box != nullptr;
        })) << "no message box appeared";
        MessageBoxSeen seen;
        if (box == nullptr)
            return seen;
        seen.title = textOf(box);
        seen.text = textOf(::GetDlgItem(box, 0xFFFF)); // the prompt's static control
        HWND ok = nullptr;
        for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child))
                continue;
            const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
            if (classOf(child) == L"Button") {
                seen.buttons.push_back(textOf(child));
                ok = child;
            } else if (classOf(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON
                && ::SendMessageW(child, STM_GETICON, 0, 0) != 0) {
                seen.icon = true;
                // Read once the box has painted it.
                waitFor([&] {
                    const ScreenPixels painted = screenPixels(child);
                    seen.yellowIcon = painted.count(isYellow) > 20;
                    seen.blueIcon = painted.count(isBlue) > 20;
                    return seen.yellowIcon || seen.blueIcon;
                });
            }
        }
        // What the OK button tells its box when clicked.
        if (ok != nullptr)
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(ok), BN_CLICKED), reinterpret_cast<LPARAM>(ok));
        EXPECT_TRUE(waitFor([box] { return !::IsWindow(box); })) << "the message box did not close";
        return seen;
    }

    // Presses Convert and answers every message box of the run; returns their texts.
    std::vector<std::string> convert(std::size_t expectedBoxes)
    {
        click(ControlRole::ConvertButton);
        return answerMessageBoxes(expectedBoxes);
    }

    // Answers the message boxes of a run just started, and checks there are no more.
    std::vector<std::string> answerMessageBoxes(std::size_t expectedBoxes)
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < expectedBoxes; ++i) {
            const MessageBoxSeen seen = answerMessageBox();
            EXPECT_EQ(seen.title, "Quelix");
            EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
            // A drawing written shows information; anything else a warning.
            EXPECT_TRUE(seen.icon) << seen.text;
            const bool completion = seen.text == messages::kConverted;
            EXPECT_EQ(seen.blueIcon, completion) << seen.text;
            EXPECT_EQ(seen.yellowIcon, !completion) << seen.text;
            texts.push_back(seen.text);
        }
        // The window's thread takes a sent message only where it waits for messages: in the
        // next box's loop, which that box has been made for, or back in the main loop once
        // the run has ended. So once it answers, a box too many would already exist.
        DWORD_PTR ignored = 0;
        EXPECT_NE(::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored), 0);
        EXPECT_TRUE(windowsOf(process_.dwProcessId, L"#32770", true).empty()) << "a message box too many";
        return texts;
    }

    // Starts quelix.exe at `dpi`, as on a monitor at that scaling: Wine's DPI is a registry
    // value read when a program starts, so this run gets it and the others keep theirs.
    void startAt(DWORD dpi)
    {
        HKEY desktop = nullptr;
        ASSERT_EQ(
            ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &desktop),
            ERROR_SUCCESS);
        DWORD previous = 0;
        DWORD size = sizeof previous;
        const bool hadValue
            = ::RegQueryValueExW(desktop, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&previous), &size)
            == ERROR_SUCCESS;
        ::RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
        start();
        if (hadValue) {
            ::RegSetValueExW(
                desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous), sizeof previous);
        } else {
            ::RegDeleteValueW(desktop, L"LogPixels");
        }
        ::RegCloseKey(desktop);
    }

    // The width of `window`'s text in its own font, in pixels.
    static int textWidth(HWND window)
    {
        const HDC dc = ::GetDC(window);
        const HGDIOBJ previous
            = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(window, WM_GETFONT, 0, 0)));
        const std::wstring shown = widen(textOf(window));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
        ::SelectObject(dc, previous);
        ::ReleaseDC(window, dc);
        return static_cast<int>(extent.cx);
    }

    // A preview inside its monitor's work area, each figure's caption and value whole, the
    // caption clear of its value.
    static void expectPreviewWholeOnScreen(HWND preview)
    {
        RECT placed{};
        ::GetWindowRect(preview, &placed);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(preview, MONITOR_DEFAULTTONEAREST), &monitor));
        EXPECT_GE(placed.left, monitor.rcWork.left);
        EXPECT_GE(placed.top, monitor.rcWork.top);
        EXPECT_LE(placed.right, monitor.rcWork.right);
        EXPECT_LE(placed.bottom, monitor.rcWork.bottom);
        // Each line shown: a helix's five figures, or a spring's and its polyline's.
        for (std::size_t figure = 0; figure < form::kPreviewFigureRows; ++figure) {
            const HWND caption = ::GetDlgItem(preview, kPreviewFigureCaptionId + static_cast<int>(figure));
            const HWND value = ::GetDlgItem(preview, kPreviewFigureValueId + static_cast<int>(figure));
            if (!::IsWindowVisible(caption) || textOf(caption).empty())
                continue;
            SCOPED_TRACE(textOf(caption) + " " + textOf(value));
            const RECT captionPlace = placeOf(caption);
            const RECT valuePlace = placeOf(value);
            EXPECT_GE(captionPlace.right - captionPlace.left, textWidth(caption));
            EXPECT_LE(captionPlace.right, valuePlace.left);
            EXPECT_GE(valuePlace.right - valuePlace.left, textWidth(value));
        }
    }

    // Every caption of the form shows its text whole and stands clear of the box it names
    // (form::captionRoomTwips()), at the window's DPI, `dpi`.
    void expectCaptionsWholeAndClearOfTheirBoxes(int dpi) const
    {
        for (const form::FormControl& formControl : form::kFormControls) {
            if (formControl.kind != form::ControlKind::Label)
                continue;
            SCOPED_TRACE(std::string(formControl.objectName));
            const HWND caption = control(formControl.role);
            const RECT rect = placeOf(caption);
            const HDC dc = ::GetDC(caption);
            const HGDIOBJ previous
                = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(caption, WM_GETFONT, 0, 0)));
            const std::wstring shown = widen(std::string(formControl.text));
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
            ::SelectObject(dc, previous);
            ::ReleaseDC(caption, dc);
            EXPECT_GE(rect.right - rect.left, extent.cx);
            EXPECT_LE(rect.right - rect.left, ::MulDiv(form::captionRoomTwips(formControl.role), dpi, 1440));
            const auto box = static_cast<std::size_t>(formControl.role) + 1;
            if (form::kFormControls[box].kind == form::ControlKind::Edit
                && form::kFormControls[box].left > formControl.left) {
                EXPECT_LE(rect.right + ::MulDiv(form::kCaptionGapTwips, dpi, 1440) - 1,
                    placeOf(control(form::kFormControls[box].role)).left);
            }
        }
    }

    // Selects the directory list's row that names `folder` (as shown, without indent).
    void selectFolderRow(const std::string& folder)
    {
        const HWND list = control(ControlRole::DirectoryList);
        const auto rows = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT row = 0; row < rows; ++row) {
            wchar_t item[512] = {};
            if (::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0) >= 511)
                continue;
            ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(item));
            std::wstring shown = item;
            shown.erase(0, shown.find_first_not_of(L' '));
            if (narrow(shown) == folder) {
                ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
                return;
            }
        }
        ADD_FAILURE() << "no row " << folder << " in the directory list";
    }

    // What a double click on the selected row sends the window.
    void doubleClickSelectedFolder()
    {
        ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(controlId(ControlRole::DirectoryList), LBN_DBLCLK),
            reinterpret_cast<LPARAM>(control(ControlRole::DirectoryList)));
    }

    void pressEnterInFolderList()
    {
        ::PostMessageW(control(ControlRole::DirectoryList), WM_KEYDOWN, VK_RETURN, 0);
        ::PostMessageW(control(ControlRole::DirectoryList), WM_KEYUP, VK_RETURN, 0);
    }

    // Whether the directory list comes to show `path` (a posted message is handled after
    // any sent one, so the window is given time rather than asked).
    bool folderListShows(const std::string& path)
    {
        return waitFor([&] { return text(ControlRole::DirectoryList) == path; });
    }

    void chooseDrive(wchar_t letter)
    {
        const HWND drives = control(ControlRole::DriveList);
        const auto count = ::SendMessageW(drives, CB_GETCOUNT, 0, 0);
        for (LRESULT item = 0; item < count; ++item) {
            wchar_t shown[300] = {};
            ::SendMessageW(drives, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(shown));
            if (shown[0] == letter && shown[1] == L':') {
                ::SendMessageW(drives, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
                ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(controlId(ControlRole::DriveList), CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(drives));
                return;
            }
        }
        ADD_FAILURE() << "the drive list does not show drive " << static_cast<char>(letter) << ":";
    }

    // A row of the directory list as the user sees it: its text, its icon, its mark.
    struct FolderRowSeen {
        std::string text;
        bool openIcon = false;
        bool openFolder = false;
    };
    std::vector<FolderRowSeen> folderRows() const
    {
        const HWND list = control(ControlRole::DirectoryList);
        std::vector<FolderRowSeen> rows;
        const auto count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT row = 0; row < count; ++row) {
            std::wstring item(
                static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0)) + 1, L'\0');
            item.resize(static_cast<std::size_t>(
                ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(item.data()))));
            const auto flags = ::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
            rows.push_back({narrow(item), (flags & kOpenIconRow) != 0, (flags & kOpenFolderRow) != 0});
        }
        return rows;
    }

    // Chooses ばね → ばねの設計 and waits for the spring window to show.
    HWND chooseSpringDesign() const
    {
        ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kSpringDesignCommandId, 0), 0);
        HWND shown = nullptr;
        waitFor([&] {
            const auto found = windowsOf(process_.dwProcessId, kSpringClassName);
            shown = found.empty() ? nullptr : found.front();
            return shown != nullptr;
        });
        return shown;
    }

    // The preview window, once it is shown.
    HWND waitForPreview() const
    {
        HWND preview = nullptr;
        waitFor([&] {
            const auto found = windowsOf(process_.dwProcessId, kPreviewClassName);
            preview = found.empty() ? nullptr : found.front();
            return preview != nullptr;
        });
        return preview;
    }
    // A preview other than `other` (the spring's beside the form's), once it is shown.
    HWND waitForPreviewOtherThan(HWND other) const
    {
        HWND preview = nullptr;
        waitFor([&] {
            for (const HWND found : windowsOf(process_.dwProcessId, kPreviewClassName)) {
                if (found != other)
                    preview = found;
            }
            return preview != nullptr;
        });
        return preview;
    }
    static std::string previewText(HWND preview, int id) { return textOf(::GetDlgItem(preview, id)); }

    // What the screen shows of a window, pixel by pixel (0x00RRGGBB).
    struct ScreenPixels {
        std::vector<std::uint32_t> pixels;
        int width = 0;
        template <typename Test> std::size_t count(Test test) const
        {
            return static_cast<std::size_t>(std::count_if(pixels.begin(), pixels.end(), test));
        }
        // The smallest rectangle (right and bottom inclusive) that holds every pixel passing
        // `test`; empty (right < left) when none does.
        template <typename Test> RECT box(Test test) const
        {
            RECT found{width, static_cast<LONG>(pixels.size()), -1, -1};
            for (std::size_t at = 0; at < pixels.size(); ++at) {
                if (!test(pixels[at]))
                    continue;
                const auto x = static_cast<LONG>(at % static_cast<std::size_t>(width));
                const auto y = static_cast<LONG>(at / static_cast<std::size_t>(width));
                found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                    std::max(found.bottom, y)};
            }
            return found;
        }
    };

    // Where the preview's own maths puts the centre line in a view (a child window with a
    // border) of the D, P, N helix at the view's size and DPI: the box of its points in the
    // view's window pixels, as screenPixels() reads them.
    static RECT projectedHelixBox(HWND view, PreviewView which, const ConvertRequest& fields, ViewAngles angles = {})
    {
        RECT client{};
        ::GetClientRect(view, &client);
        RECT window{};
        ::GetWindowRect(view, &window);
        POINT origin{0, 0};
        ::ClientToScreen(view, &origin);
        const double scale = dpiOf(view) / 96.0;
        PreviewRequest request;
        request.fields = fields;
        request.angles = angles;
        request.rects.fill({0, 0, static_cast<double>(client.right), static_cast<double>(client.bottom)});
        request.margin = 8 * scale;
        request.tolerance = 0.25 * scale;
        const PreviewPicture picture = drawPreview(request);
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const Segment& segment : picture.views[static_cast<std::size_t>(which)].helix) {
            for (const Point2& point : {segment.from, segment.to}) {
                left = std::min(left, point.x);
                right = std::max(right, point.x);
                top = std::min(top, point.y);
                bottom = std::max(bottom, point.y);
            }
        }
        const auto dx = origin.x - window.left;
        const auto dy = origin.y - window.top;
        return {std::lround(left) + dx, std::lround(top) + dy, std::lround(right) + dx, std::lround(bottom) + dy};
    }
    // Whether a painted box covers a projected one, give or take the pen and its rounding.
    static bool closeTo(const RECT& painted, const RECT& projected)
    {
        constexpr LONG kSlack = 2;
        return std::abs(painted.left - projected.left) <= kSlack && std::abs(painted.top - projected.top) <= kSlack
            && std::abs(painted.right - projected.right) <= kSlack
            && std::abs(painted.bottom - projected.bottom) <= kSlack;
    }
    static ScreenPixels screenPixels(HWND window)
    {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        ScreenPixels seen;
        if (width <= 0 || height <= 0)
            return seen;
        const HDC screen = ::GetDC(nullptr);
        const HDC copy = ::CreateCompatibleDC(screen);
        const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
        const HGDIOBJ previous = ::SelectObject(copy, bitmap);
        ::BitBlt(copy, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        ::SelectObject(copy, previous);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        seen.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        seen.width = width;
        ::GetDIBits(copy, bitmap, 0, static_cast<UINT>(height), seen.pixels.data(), &info, DIB_RGB_COLORS);
        ::DeleteObject(bitmap);
        ::DeleteDC(copy);
        ::ReleaseDC(nullptr, screen);
        for (std::uint32_t& pixel : seen.pixels)
            pixel &= 0xFFFFFFu;
        return seen;
    }

    // Whether `window` stands where form::placeBeside() puts a window of its size beside
    // `owner` on the owner's monitor, and clear of it wherever the work area has room for
    // both side by side (on a smaller one it may overlap its owner, and only then).
    static ::testing::AssertionResult placedBeside(HWND window, HWND owner)
    {
        RECT ownerRect{};
        RECT placed{};
        ::GetWindowRect(owner, &ownerRect);
        ::GetWindowRect(window, &placed);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& work = monitor.rcWork;
        const int width = placed.right - placed.left;
        const int height = placed.bottom - placed.top;
        const int gap = ::MulDiv(form::kBesideGapPixels, dpiOf(owner), 96);
        const form::ScreenRect ownerBox{
            ownerRect.left, ownerRect.top, ownerRect.right - ownerRect.left, ownerRect.bottom - ownerRect.top};
        const form::ScreenRect expected = form::placeBeside(ownerBox, width, height, width, height,
            {work.left, work.top, work.right - work.left, work.bottom - work.top}, gap);
        if (expected.left != placed.left || expected.top != placed.top)
            return ::testing::AssertionFailure()
                << "at " << placed.left << "," << placed.top << ", not " << expected.left << "," << expected.top;
        RECT overlap{};
        const bool room = ownerBox.width + gap + width <= work.right - work.left
            || ownerBox.height + gap + height <= work.bottom - work.top;
        if (room && ::IntersectRect(&overlap, &ownerRect, &placed))
            return ::testing::AssertionFailure() << "over its owner, though the screen has room beside it";
        return ::testing::AssertionSuccess();
    }

    // The DPI a window lays itself out at.
    static int dpiOf(HWND window)
    {
        using GetDpiForWindow = UINT(WINAPI*)(HWND);
        static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindow>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
        return getDpiForWindow != nullptr ? static_cast<int>(getDpiForWindow(window)) : 0;
    }

    // A window's rectangle in its parent's client area.
    static RECT placeOf(HWND control)
    {
        RECT rect{};
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    bool exitedWithin(DWORD milliseconds, DWORD& exitCode)
    {
        if (::WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0)
            return false;
        ::GetExitCodeProcess(process_.hProcess, &exitCode);
        return true;
    }

    test::TempDir temp_;
    fs::path startFolder_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The spring window (ばね → ばねの設計), opened from the form's menu, and the helpers to
// drive it: its controls are found by role as the form's are.
class SpringWindowTest : public QuelixWindowTest {
protected:
    using Role = form::SpringControlRole;
    using Kind = form::SpringControlKind;

    void openSpring()
    {
        spring_ = chooseSpringDesign();
        ASSERT_NE(spring_, nullptr) << "ばね → ばねの設計 did not open the spring window";
    }

    HWND springControl(Role role) const { return ::GetDlgItem(spring_, springControlId(role)); }
    std::string springText(Role role) const { return textOf(springControl(role)); }
    void typeSpring(Role role, const std::string& text)
    {
        const std::wstring wide = widen(text);
        ::SendMessageW(springControl(role), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    void clickSpring(Role role) { ASSERT_TRUE(::PostMessageW(springControl(role), BM_CLICK, 0, 0)); }

    // Picks a choice's item as the user does: the list selects it and tells its window,
    // which has handled it when this returns (a kind choice rewrites its field).
    void pick(Role role, int index)
    {
        const HWND list = springControl(role);
        ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageW(
            spring_, WM_COMMAND, MAKEWPARAM(springControlId(role), CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }

    // Picks every choice of `entry`, then types every field: a field's number then means
    // what its kind choice says.
    void enter(const form::SpringEntry& entry)
    {
        for (const form::SpringControl& control : form::kSpringControls) {
            if (control.kind == Kind::Choice)
                pick(control.role, entry.choice(control.role));
        }
        for (const form::SpringControl& control : form::kSpringControls) {
            if (control.kind == Kind::Edit)
                typeSpring(control.role, entry.text(control.role));
        }
    }

    // The clipboard's Unicode text, as UTF-8; empty where it holds none.
    static std::string clipboardText()
    {
        std::string text;
        if (::OpenClipboard(nullptr) == FALSE)
            return text;
        if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* locked = static_cast<const wchar_t*>(::GlobalLock(data))) {
                text = narrow(std::wstring(locked));
                ::GlobalUnlock(data);
            }
        }
        ::CloseClipboard();
        return text;
    }
    static void emptyClipboard()
    {
        if (::OpenClipboard(nullptr) != FALSE) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
    }
    // `lines` as Windows' controls and clipboard break them.
    static std::string windowsLines(const std::string& lines)
    {
        std::string broken;
        for (const char c : lines) {
            if (c == '\n')
                broken += '\r';
            broken += c;
        }
        return broken;
    }

    // What the window shows beside the inputs, as springSummary() says it.
    struct Shown {
        std::array<std::string, 13> figures;
        std::string notes; // its lines broken by "\n"
        std::string checkFigures; // the same
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown shown() const
    {
        Shown seen;
        for (std::size_t n = 0; n < seen.figures.size(); ++n)
            seen.figures[n] = springText(form::springFigureValue(n));
        for (const char c : springText(Role::Notes)) {
            if (c != '\r')
                seen.notes += c;
        }
        for (const char c : springText(Role::CheckFigures)) {
            if (c != '\r')
                seen.checkFigures += c;
        }
        return seen;
    }
    static Shown summaryOf(const form::SpringEntry& entry)
    {
        const form::SpringSummary summary = form::springSummary(form::springRequest(entry, "", ""), entry);
        return {summary.figures, summary.notes, summary.checkFigures};
    }

    // Presses the spring window's Convert and answers the run's message boxes.
    std::vector<std::string> convertSpring(std::size_t expectedBoxes)
    {
        clickSpring(Role::ConvertButton);
        return answerMessageBoxes(expectedBoxes);
    }

    // The README's worked example as typed: d 2, D 20, Na 8, p 6, closed and ground ends.
    static form::SpringEntry workedExample()
    {
        form::SpringEntry entry = form::SpringEntry::initial();
        entry.text(Role::WireEdit) = "2";
        entry.text(Role::DiameterEdit) = "20";
        entry.text(Role::ActiveCoilsEdit) = "8";
        entry.text(Role::LengthEdit) = "6";
        return entry;
    }

    // The spring designed from its loads: closed ground ends, d 2, D 20, SWP-B, F1 = 20 N
    // at 50 mm and F2 = 50 N at 38 mm.
    static form::SpringEntry loadsExample()
    {
        form::SpringEntry entry = form::SpringEntry::initial();
        entry.choice(Role::DesignMethodChoice) = 1;
        entry.text(Role::WireEdit) = "2";
        entry.text(Role::DiameterEdit) = "20";
        entry.text(Role::Height1Edit) = "50";
        entry.text(Role::Load1Edit) = "20";
        entry.text(Role::Height2Edit) = "38";
        entry.text(Role::Load2Edit) = "50";
        return entry;
    }

    HWND spring_ = nullptr;
};

} // namespace quelix::window_test

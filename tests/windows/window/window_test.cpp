// Drives quelix.exe as a user would, from another process: finds its controls by role
// (their IDs follow from the form's table), types with WM_SETTEXT, clicks with a posted
// BM_CLICK (a sent one would not return while the click's message box is open), reads
// each message box and presses its OK, and reads the preview's pixels off the screen.
#include "conversion/windows/utf16.h"
#include "form/captions.h"
#include "form/folder_rows.h"
#include "form/form_table.h"
#include "windows/control_ids.h"

#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/support/drawing_comparison.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using namespace quelix::win32_ui;
using form::ControlRole;
using quelix::win32::narrow;
using quelix::win32::widen;
using namespace std::chrono_literals;

constexpr auto kPatience = 15s;

std::string utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path fromUtf8(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string textOf(HWND window)
{
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(
        window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length);
    return narrow(std::wstring_view(text, length));
}

std::wstring classOf(HWND window)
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

// The top-level windows of a process that have the given class: the visible ones, or all.
std::vector<HWND> windowsOf(DWORD processId, const std::wstring& className, bool hiddenToo = false)
{
    struct Search {
        DWORD processId;
        const std::wstring* className;
        bool hiddenToo;
        std::vector<HWND> found;
    } search{processId, &className, hiddenToo, {}};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s.processId && (s.hiddenToo || ::IsWindowVisible(window)) && classOf(window) == *s.className)
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The preview's colours, told apart by hue as a person would: the helix blue, the base
// circle orange.
bool isHelixColour(std::uint32_t pixel)
{
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return b > r + 60 && b > g + 30;
}

bool isCircleColour(std::uint32_t pixel)
{
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return r > b + 80 && r > g + 30;
}

// A message box as the user sees it.
struct MessageBoxSeen {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    bool icon = false;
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
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < expectedBoxes; ++i) {
            const MessageBoxSeen seen = answerMessageBox();
            EXPECT_EQ(seen.title, "Quelix");
            EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
            EXPECT_FALSE(seen.icon);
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
    static std::string previewText(HWND preview, int id) { return textOf(::GetDlgItem(preview, id)); }

    // What the screen shows of a window, pixel by pixel (0x00RRGGBB).
    struct ScreenPixels {
        std::vector<std::uint32_t> pixels;
        template <typename Test> std::size_t count(Test test) const
        {
            return static_cast<std::size_t>(std::count_if(pixels.begin(), pixels.end(), test));
        }
    };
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
        ::GetDIBits(copy, bitmap, 0, static_cast<UINT>(height), seen.pixels.data(), &info, DIB_RGB_COLORS);
        ::DeleteObject(bitmap);
        ::DeleteDC(copy);
        ::ReleaseDC(nullptr, screen);
        for (std::uint32_t& pixel : seen.pixels)
            pixel &= 0xFFFFFFu;
        return seen;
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

TEST_F(QuelixWindowTest, StartsWithTheFormsTextsAndConvertFocused)
{
    start();
    EXPECT_EQ(textOf(window_), form::windowTitle(utf8(startFolder_)));
    // Every caption and starting text of the form's table, control by control.
    for (const form::FormControl& formControl : form::kFormControls) {
        SCOPED_TRACE(std::string(formControl.objectName));
        if (formControl.kind != form::ControlKind::DriveList && formControl.kind != form::ControlKind::DirectoryList) {
            EXPECT_EQ(text(formControl.role), formControl.text);
        }
    }
    EXPECT_EQ(text(ControlRole::TurnsEdit), "1");
    EXPECT_EQ(text(ControlRole::ConvertButton), "変\u3000換");
    EXPECT_TRUE(checked(ControlRole::RightHandedOption));
    EXPECT_FALSE(checked(ControlRole::LeftHandedOption));
    EXPECT_EQ(text(ControlRole::DirectoryList), utf8(startFolder_));
    EXPECT_EQ(text(ControlRole::DriveList).substr(0, 2), "c:");

    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ASSERT_TRUE(::GetGUIThreadInfo(process_.dwThreadId, &thread));
    EXPECT_EQ(thread.hwndFocus, control(ControlRole::ConvertButton));
}

// What the exe's resources give: the manifest's per-monitor DPI awareness, the icon, and
// the version in the file's properties.
TEST_F(QuelixWindowTest, CarriesItsManifestIconAndVersion)
{
    start();
    using GetWindowDpiAwarenessContext = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
    using GetAwarenessFromDpiAwarenessContext = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    const auto contextOf = reinterpret_cast<GetWindowDpiAwarenessContext>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<GetAwarenessFromDpiAwarenessContext>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_TRUE(contextOf != nullptr && awarenessOf != nullptr);
    EXPECT_EQ(awarenessOf(contextOf(window_)), DPI_AWARENESS_PER_MONITOR_AWARE);

    const std::wstring exe = widen(QUELIX_EXECUTABLE);
    const HMODULE resources = ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    const HANDLE icon = ::LoadImageW(resources, MAKEINTRESOURCEW(1), IMAGE_ICON, 48, 48, 0);
    EXPECT_NE(icon, nullptr) << "no icon resource 1";
    if (icon != nullptr)
        ::DestroyIcon(static_cast<HICON>(icon));
    ::FreeLibrary(resources);

    DWORD ignored = 0;
    std::vector<char> info(::GetFileVersionInfoSizeW(exe.c_str(), &ignored));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\StringFileInfo\\041104B0\\ProductVersion", &value, &length));
    EXPECT_EQ(narrow(static_cast<const wchar_t*>(value)), QUELIX_VERSION);
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\StringFileInfo\\041104B0\\OriginalFilename", &value, &length));
    EXPECT_EQ(narrow(static_cast<const wchar_t*>(value)), "quelix.exe");
}

TEST_F(QuelixWindowTest, ControlsStandAtTheirTwipsInTheFormsTabOrder)
{
    start();
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    const auto getDpiForWindow = reinterpret_cast<GetDpiForWindow>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    ASSERT_NE(getDpiForWindow, nullptr);
    const int dpi = static_cast<int>(getDpiForWindow(window_));
    const auto px = [dpi](int twips) { return ::MulDiv(twips, dpi, 1440); };

    const form::FormControl& frame = form::formControl(form::kOptionFrame);
    for (const form::FormControl& formControl : form::kFormControls) {
        SCOPED_TRACE(std::string(formControl.objectName));
        const bool inFrame = formControl.kind == form::ControlKind::Option;
        // A caption may be wider or taller, to fit its text; the drive list's height is
        // its drop-down's.
        const bool grows = formControl.kind == form::ControlKind::Label || inFrame;
        RECT rect{};
        ::GetWindowRect(control(formControl.role), &rect);
        ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, px(formControl.left + (inFrame ? frame.left : 0)));
        EXPECT_EQ(rect.top, px(formControl.top + (inFrame ? frame.top : 0)));
        if (grows) {
            EXPECT_GE(rect.right - rect.left, px(formControl.width));
            EXPECT_GE(rect.bottom - rect.top, px(formControl.height));
        } else {
            EXPECT_EQ(rect.right - rect.left, px(formControl.width));
            if (formControl.kind != form::ControlKind::DriveList) {
                EXPECT_EQ(rect.bottom - rect.top, px(formControl.height));
            }
        }
    }
    RECT client{};
    ::GetClientRect(window_, &client);
    EXPECT_EQ(client.right, px(form::kFormWidthTwips));
    EXPECT_EQ(client.bottom, px(form::kFormHeightTwips));

    // Tab goes from Convert through the form's tab indexes, skipping the captions; the
    // two options are one stop, at the one selected, as in any Windows dialog.
    const auto expectTabOrder = [this](ControlRole selectedOption) {
        std::vector<ControlRole> order;
        for (const form::FormControl* formControl : form::controlsInTabOrder()) {
            const bool otherOption
                = formControl->kind == form::ControlKind::Option && formControl->role != selectedOption;
            if (form::takesFocus(formControl->kind) && !otherOption)
                order.push_back(formControl->role);
        }
        ASSERT_EQ(order.front(), ControlRole::ConvertButton);
        order.push_back(ControlRole::ConvertButton); // and round again
        HWND current = control(ControlRole::ConvertButton);
        for (std::size_t i = 1; i < order.size(); ++i) {
            current = ::GetNextDlgTabItem(window_, current, FALSE);
            EXPECT_EQ(::GetDlgCtrlID(current), controlId(order[i])) << "stop " << i;
        }
    };
    expectTabOrder(ControlRole::RightHandedOption);
    click(ControlRole::LeftHandedOption);
    EXPECT_TRUE(waitFor([this] { return checked(ControlRole::LeftHandedOption); }));
    EXPECT_FALSE(checked(ControlRole::RightHandedOption));
    expectTabOrder(ControlRole::LeftHandedOption);
}

// The form at 144 DPI, as on a monitor at 150 %: Wine's DPI is a registry value read
// when a program starts, so this run gets it and the others keep 96.
TEST_F(QuelixWindowTest, ScalesItsTwipsToTheMonitorsDpi)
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
    const DWORD dense = 144;
    ::RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dense), sizeof dense);
    start();
    if (hadValue) {
        ::RegSetValueExW(
            desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous), sizeof previous);
    } else {
        ::RegDeleteValueW(desktop, L"LogPixels");
    }
    ::RegCloseKey(desktop);

    RECT client{};
    ::GetClientRect(window_, &client);
    EXPECT_EQ(client.right, ::MulDiv(6135, 144, 1440));
    EXPECT_EQ(client.bottom, ::MulDiv(6015, 144, 1440));
    RECT convert{};
    ::GetWindowRect(control(ControlRole::ConvertButton), &convert);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&convert), 2);
    EXPECT_EQ(convert.left, 144);
    EXPECT_EQ(convert.top, 528);
    EXPECT_EQ(convert.right - convert.left, ::MulDiv(1215, 144, 1440));
}

TEST_F(QuelixWindowTest, RefusalsComeInOrderInPlainMessageBoxes)
{
    start();
    EXPECT_EQ(convert(2), (std::vector<std::string>{"ファイル名を入力してください。", "直径を入力してください。"}));
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    EXPECT_EQ(convert(1), std::vector<std::string>{"ファイル名を入力してください。"});
    type(ControlRole::FileNameEdit, "helix");
    type(ControlRole::PitchEdit, "abc");
    EXPECT_EQ(convert(1), std::vector<std::string>{"ピッチを入力してください。"});
    type(ControlRole::PitchEdit, "2");
    type(ControlRole::TurnsEdit, "10001");
    EXPECT_EQ(convert(1), std::vector<std::string>{"巻数が多すぎます。10000巻以下にしてください。"});
    EXPECT_FALSE(fs::exists(startFolder_ / "helix.dxf"));
}

TEST_F(QuelixWindowTest, WritesIntoTheFolderChosenInTheListsWithTheStartFoldersTemplate)
{
    // The chosen folder has a template of its own, which a run must not read.
    const fs::path output = startFolder_ / fromUtf8("出力");
    fs::create_directories(output / fromUtf8("図面"));
    test::writeFile(output / "PreData.txt", "  0\r\nOTHER TEMPLATE\r\nENTITIES\r\n");
    start();

    selectFolderRow("出力");
    pressEnterInFolderList();
    EXPECT_TRUE(folderListShows(utf8(output))) << text(ControlRole::DirectoryList);
    selectFolderRow("図面");
    doubleClickSelectedFolder();
    EXPECT_TRUE(folderListShows(utf8(output / fromUtf8("図面")))) << text(ControlRole::DirectoryList);
    selectFolderRow("出力");
    doubleClickSelectedFolder();
    ASSERT_TRUE(folderListShows(utf8(output))) << text(ControlRole::DirectoryList);

    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    type(ControlRole::FileNameEdit, "ばね.txt");
    EXPECT_EQ(convert(1), std::vector<std::string>{"変換しました"});
    const fs::path written = output / fromUtf8("ばね.dxf");
    ASSERT_TRUE(fs::exists(written));
    EXPECT_TRUE(test::sameDrawing(test::readFile(written), test::referenceDrawing(), {5, 2}));

    // Without a template in the start folder, the one in the chosen folder is not used.
    fs::remove(startFolder_ / "PreData.txt");
    EXPECT_EQ(convert(1), std::vector<std::string>{"PreData.txtファイルが存在しません"});
}

TEST_F(QuelixWindowTest, ChoosingADriveFindsTheFolderLastOpenThere)
{
    ASSERT_NE(::GetDriveTypeW(L"Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR))
        << "drive Q: is missing: run the tests through scripts/wine-run";
    const fs::path coils = "Q:\\window-test-coils";
    fs::remove_all(coils);
    fs::create_directory(coils);
    start();

    // The first time on a drive: its root.
    chooseDrive(L'q');
    EXPECT_TRUE(folderListShows("Q:\\")) << text(ControlRole::DirectoryList);
    selectFolderRow("window-test-coils");
    doubleClickSelectedFolder();
    ASSERT_TRUE(folderListShows(utf8(coils))) << text(ControlRole::DirectoryList);
    EXPECT_EQ(textOf(window_), form::windowTitle(utf8(coils)));

    // Back on C:, the folder the program started in; back on Q:, the folder opened there.
    chooseDrive(L'c');
    EXPECT_TRUE(folderListShows(utf8(startFolder_))) << text(ControlRole::DirectoryList);
    chooseDrive(L'q');
    EXPECT_TRUE(folderListShows(utf8(coils))) << text(ControlRole::DirectoryList);

    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    type(ControlRole::FileNameEdit, "window-test");
    EXPECT_EQ(convert(1), std::vector<std::string>{"変換しました"});
    EXPECT_TRUE(fs::exists(coils / "window-test.dxf"));
    fs::remove_all(coils);
}

TEST_F(QuelixWindowTest, TheFolderListMarksTheOpenFolderAndReadsAgainWhenActivated)
{
    fs::create_directory(startFolder_ / fromUtf8("図面"));
    start();

    const std::vector<FolderRowSeen> rows = folderRows();
    ASSERT_GE(rows.size(), 3u);
    // C:\ and each folder down to the open one with an open-folder icon, the open one
    // alone marked, its subfolders below it closed and one step further in.
    std::size_t openRows = 0;
    std::size_t openRow = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].openFolder) {
            ++openRows;
            openRow = row;
        }
    }
    ASSERT_EQ(openRows, 1u);
    EXPECT_EQ(rows[0].text, "C:\\");
    EXPECT_EQ(rows[openRow].text.substr(rows[openRow].text.find_first_not_of(' ')), "Quelix");
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(rows[row].text);
        EXPECT_EQ(rows[row].openIcon, row <= openRow);
    }
    const std::size_t openIndent = rows[openRow].text.find_first_not_of(' ');
    EXPECT_EQ(rows[openRow + 1].text, std::string(openIndent + form::kIndentPerLevel, ' ') + "図面");
    // The highlighted row starts on the open folder; highlighting another marks nothing.
    EXPECT_EQ(::SendMessageW(control(ControlRole::DirectoryList), LB_GETCURSEL, 0, 0), static_cast<LRESULT>(openRow));
    selectFolderRow("図面");
    EXPECT_TRUE(folderRows()[openRow].openFolder);
    EXPECT_FALSE(folderRows()[openRow + 1].openFolder);

    // A folder made while the window was inactive shows when it is active again.
    fs::create_directory(startFolder_ / fromUtf8("新しい図面"));
    ::PostMessageW(window_, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    ::PostMessageW(window_, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_TRUE(waitFor([this] {
        for (const FolderRowSeen& row : folderRows()) {
            if (row.text.find("新しい図面") != std::string::npos)
                return true;
        }
        return false;
    }));
    EXPECT_EQ(textOf(window_), form::windowTitle(utf8(startFolder_)));
}

TEST_F(QuelixWindowTest, TheMenuAndF5OpenThePreviewBesideTheForm)
{
    start();
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");

    // What choosing 表示 → プレビュー sends the window.
    ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kPreviewCommandId, 0), 0);
    const HWND preview = waitForPreview();
    ASSERT_NE(preview, nullptr) << "the preview did not open";
    EXPECT_EQ(textOf(preview), form::caption::kPreviewTitle);
    // The figures of the D 10, P 2 helix of one turn: 73 vertices, 5° apart.
    ASSERT_TRUE(waitFor([&] { return previewText(preview, kVertexCountId) == "73"; }))
        << previewText(preview, kVertexCountId);
    EXPECT_EQ(previewText(preview, kTotalHeightId), "2");
    EXPECT_EQ(previewText(preview, kFinalDiameterId), "10");
    EXPECT_EQ(previewText(preview, kFinalPitchId), "2");
    const double length = std::stod(previewText(preview, kHelixLengthId));
    const double trueLength = std::hypot(10 * 3.14159265358979, 2.0);
    EXPECT_TRUE(length < trueLength && length > trueLength * 0.999) << length;

    // Beside the form, not over it, and inside the screen.
    RECT form{};
    RECT beside{};
    RECT overlap{};
    ::GetWindowRect(window_, &form);
    ::GetWindowRect(preview, &beside);
    EXPECT_FALSE(::IntersectRect(&overlap, &form, &beside));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(preview, MONITOR_DEFAULTTONEAREST), &monitor));
    EXPECT_GE(beside.left, monitor.rcWork.left);
    EXPECT_GE(beside.top, monitor.rcWork.top);
    EXPECT_LE(beside.right, monitor.rcWork.right);
    EXPECT_LE(beside.bottom, monitor.rcWork.bottom);

    // The views show the helix around the base circle, once they are painted.
    const HWND topView = ::GetDlgItem(preview, kTopViewId);
    EXPECT_TRUE(waitFor([&] {
        const ScreenPixels top = screenPixels(topView);
        return top.count(isHelixColour) > 100u && top.count(isCircleColour) > 50u;
    })) << "the top view shows no helix around a circle";

    // Closed, it comes back with F5 pressed in the form.
    ::PostMessageW(preview, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !::IsWindowVisible(preview); }));
    ::PostMessageW(control(ControlRole::ConvertButton), WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(waitForPreview(), preview);
    EXPECT_TRUE(windowsOf(process_.dwProcessId, L"#32770", true).empty());
}

TEST_F(QuelixWindowTest, ThePreviewFollowsTheFieldsTurnsAndShowsRefusalsInPlace)
{
    start();
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    ::PostMessageW(control(ControlRole::ConvertButton), WM_KEYDOWN, VK_F5, 0);
    const HWND preview = waitForPreview();
    ASSERT_NE(preview, nullptr) << "F5 did not open the preview";
    ASSERT_TRUE(waitFor([&] { return previewText(preview, kVertexCountId) == "73"; }));
    const HWND front = ::GetDlgItem(preview, kFrontViewId);
    const ScreenPixels oneTurn = screenPixels(front);

    type(ControlRole::TurnsEdit, "3");
    EXPECT_TRUE(waitFor([&] { return previewText(preview, kVertexCountId) == "217"; }));
    EXPECT_EQ(previewText(preview, kTotalHeightId), "6");
    EXPECT_TRUE(waitFor([&] { return screenPixels(front).pixels != oneTurn.pixels; })) << "the picture stayed";

    // The turned view turns with the mouse; the others stay.
    const HWND turnedView = ::GetDlgItem(preview, kTurnedViewId);
    const ScreenPixels before = screenPixels(turnedView);
    const ScreenPixels frontBefore = screenPixels(front);
    ::PostMessageW(turnedView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    ::PostMessageW(turnedView, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(160, 80));
    ::PostMessageW(turnedView, WM_LBUTTONUP, 0, MAKELPARAM(160, 80));
    EXPECT_TRUE(waitFor([&] { return screenPixels(turnedView).pixels != before.pixels; })) << "the view did not turn";
    EXPECT_EQ(screenPixels(front).pixels, frontBefore.pixels);

    // A refusal stands in place of the views, never in a message box.
    const HWND refusal = ::GetDlgItem(preview, kRefusalMessageId);
    type(ControlRole::PitchEdit, "0");
    EXPECT_TRUE(waitFor([&] { return ::IsWindowVisible(refusal) != 0; }));
    EXPECT_EQ(textOf(refusal), "ピッチを入力してください。");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(preview, kTopViewId)));
    EXPECT_TRUE(windowsOf(process_.dwProcessId, L"#32770", true).empty());
    type(ControlRole::PitchEdit, "2");
    EXPECT_TRUE(waitFor([&] { return ::IsWindowVisible(refusal) == 0; }));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(preview, kTopViewId)));
    EXPECT_EQ(previewText(preview, kVertexCountId), "217");
}

TEST_F(QuelixWindowTest, ExitAndClosingEndTheProgram)
{
    for (const bool byExitButton : {true, false}) {
        SCOPED_TRACE(byExitButton ? "Exit" : "close");
        start();
        if (byExitButton) {
            click(ControlRole::ExitButton);
        } else {
            ::PostMessageW(window_, WM_CLOSE, 0, 0);
        }
        DWORD exitCode = 1;
        EXPECT_TRUE(exitedWithin(10000, exitCode));
        EXPECT_EQ(exitCode, 0u);
        ::CloseHandle(process_.hProcess);
        ::CloseHandle(process_.hThread);
        process_ = {};
    }
}

} // namespace
} // namespace quelix

// Drives quelix.exe as a user would, from another process: finds its controls by ID,
// types with WM_SETTEXT, clicks with a posted BM_CLICK (a sent one would not return
// while the click's message box is open), reads each message box and presses its OK.
#include "conversion/windows/utf16.h"
#include "windows/control_ids.h"

#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/support/drawing_comparison.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using namespace quelix::win32;
using namespace quelix::windows;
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

// The top-level windows of a process that have the given class.
std::vector<HWND> windowsOf(DWORD processId, const std::wstring& className)
{
    struct Search {
        DWORD processId;
        const std::wstring* className;
        std::vector<HWND> found;
    } search{processId, &className, {}};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s.processId && ::IsWindowVisible(window) && classOf(window) == *s.className)
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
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
    }

    HWND control(int id) const { return ::GetDlgItem(window_, id); }
    std::string text(int id) const { return textOf(control(id)); }
    void type(int id, const std::string& text)
    {
        const std::wstring wide = widen(text);
        ::SendMessageW(control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    void click(int id) { ASSERT_TRUE(::PostMessageW(control(id), BM_CLICK, 0, 0)); }
    bool checked(int id) const { return ::SendMessageW(control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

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
        click(kConvertButtonId);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < expectedBoxes; ++i) {
            const MessageBoxSeen seen = answerMessageBox();
            EXPECT_EQ(seen.title, "Quelix");
            EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
            EXPECT_FALSE(seen.icon);
            texts.push_back(seen.text);
        }
        // The run has ended: the window answers again, and no further box is open.
        DWORD_PTR ignored = 0;
        EXPECT_NE(::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored), 0);
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(windowsOf(process_.dwProcessId, L"#32770").empty()) << "a message box too many";
        return texts;
    }

    // Selects the directory list's row that names `folder` (as shown, without indent).
    void selectFolderRow(const std::string& folder)
    {
        const HWND list = control(kDirectoryListId);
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
        ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kDirectoryListId, LBN_DBLCLK),
            reinterpret_cast<LPARAM>(control(kDirectoryListId)));
    }

    void pressEnterInFolderList()
    {
        ::PostMessageW(control(kDirectoryListId), WM_KEYDOWN, VK_RETURN, 0);
        ::PostMessageW(control(kDirectoryListId), WM_KEYUP, VK_RETURN, 0);
    }

    // Whether the directory list comes to show `path` (a posted message is handled after
    // any sent one, so the window is given time rather than asked).
    bool folderListShows(const std::string& path)
    {
        return waitFor([&] { return text(kDirectoryListId) == path; });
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
    EXPECT_EQ(textOf(window_), "Quelix");
    const std::pair<int, std::string> texts[] = {
        {kDiameterEditId, ""},
        {kPitchEditId, ""},
        {kTurnsEditId, "1"},
        {kDiameterIncrementEditId, "0"},
        {kPitchIncrementEditId, "0"},
        {kFileNameEditId, ""},
        {kFileNameCaptionId, "出力ファイル名"},
        {kDiameterCaptionId, "直径"},
        {kPitchCaptionId, "ピッチ"},
        {kTurnsCaptionId, "巻数"},
        {kDirectionFrameId, "巻方向"},
        {kRightHandedOptionId, "右"},
        {kLeftHandedOptionId, "左"},
        {kDiameterIncrementCaptionId, "径増分"},
        {kPitchIncrementCaptionId, "ピッチ増分"},
        {kConvertButtonId, "変\u3000換"},
        {kExitButtonId, "終\u3000了"},
    };
    for (const auto& [id, expected] : texts)
        EXPECT_EQ(text(id), expected) << "control " << id;
    EXPECT_TRUE(checked(kRightHandedOptionId));
    EXPECT_FALSE(checked(kLeftHandedOptionId));
    EXPECT_EQ(text(kDirectoryListId), utf8(startFolder_));
    EXPECT_EQ(text(kDriveListId).substr(0, 2), "c:");

    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ASSERT_TRUE(::GetGUIThreadInfo(process_.dwThreadId, &thread));
    EXPECT_EQ(thread.hwndFocus, control(kConvertButtonId));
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

    struct Place {
        int id;
        int left, top, width, height;
        bool grows; // a caption may be wider or taller, to fit its text
    };
    const Place places[] = {
        {kDirectoryListId, 240, 480, 2775, 3660, false},
        {kFileNameCaptionId, 120, 4320, 1215, 255, true},
        {kFileNameEditId, 120, 4680, 3015, 375, false},
        {kDiameterCaptionId, 3120, 720, 615, 255, true},
        {kDiameterEditId, 4200, 600, 1695, 375, false},
        {kPitchEditId, 4200, 1080, 1695, 375, false},
        {kTurnsEditId, 4200, 1560, 1695, 375, false},
        {kDirectionFrameId, 3600, 2040, 1455, 1095, false},
        {kRightHandedOptionId, 3600 + 480, 2040 + 360, 615, 180, true},
        {kLeftHandedOptionId, 3600 + 480, 2040 + 720, 735, 180, true},
        {kPitchIncrementCaptionId, 3120, 3840, 855, 255, true},
        {kDiameterIncrementEditId, 4080, 3240, 1695, 375, false},
        {kPitchIncrementEditId, 4080, 3720, 1695, 375, false},
        {kConvertButtonId, 1440, 5280, 1215, 495, false},
        {kExitButtonId, 3360, 5280, 1215, 495, false},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.id);
        RECT rect{};
        ::GetWindowRect(control(place.id), &rect);
        ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, px(place.left));
        EXPECT_EQ(rect.top, px(place.top));
        if (place.grows) {
            EXPECT_GE(rect.right - rect.left, px(place.width));
            EXPECT_GE(rect.bottom - rect.top, px(place.height));
        } else {
            EXPECT_EQ(rect.right - rect.left, px(place.width));
            EXPECT_EQ(rect.bottom - rect.top, px(place.height));
        }
    }
    RECT client{};
    ::GetClientRect(window_, &client);
    EXPECT_EQ(client.right, px(6135));
    EXPECT_EQ(client.bottom, px(6015));

    // Tab goes from Convert through the form's tab indexes, skipping the captions; the
    // two options are one stop, at the one selected, as in any Windows dialog.
    const auto expectTabOrder = [this](const std::vector<int>& order) {
        HWND current = control(kConvertButtonId);
        for (const int id : order) {
            current = ::GetNextDlgTabItem(window_, current, FALSE);
            EXPECT_EQ(::GetDlgCtrlID(current), id);
        }
    };
    expectTabOrder({kExitButtonId, kDriveListId, kDiameterEditId, kFileNameEditId, kDirectoryListId, kPitchEditId,
        kTurnsEditId, kRightHandedOptionId, kDiameterIncrementEditId, kPitchIncrementEditId, kConvertButtonId});
    click(kLeftHandedOptionId);
    EXPECT_TRUE(waitFor([this] { return checked(kLeftHandedOptionId); }));
    EXPECT_FALSE(checked(kRightHandedOptionId));
    expectTabOrder({kExitButtonId, kDriveListId, kDiameterEditId, kFileNameEditId, kDirectoryListId, kPitchEditId,
        kTurnsEditId, kLeftHandedOptionId, kDiameterIncrementEditId});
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
    ::GetWindowRect(control(kConvertButtonId), &convert);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&convert), 2);
    EXPECT_EQ(convert.left, 144);
    EXPECT_EQ(convert.top, 528);
    EXPECT_EQ(convert.right - convert.left, ::MulDiv(1215, 144, 1440));
}

TEST_F(QuelixWindowTest, RefusalsComeInOrderInPlainMessageBoxes)
{
    start();
    EXPECT_EQ(convert(2), (std::vector<std::string>{"ファイル名を入力してください。", "直径を入力してください。"}));
    type(kDiameterEditId, "10");
    type(kPitchEditId, "2");
    EXPECT_EQ(convert(1), std::vector<std::string>{"ファイル名を入力してください。"});
    type(kFileNameEditId, "helix");
    type(kPitchEditId, "abc");
    EXPECT_EQ(convert(1), std::vector<std::string>{"ピッチを入力してください。"});
    type(kPitchEditId, "2");
    type(kTurnsEditId, "10001");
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
    EXPECT_TRUE(folderListShows(utf8(output))) << text(kDirectoryListId);
    selectFolderRow("図面");
    doubleClickSelectedFolder();
    EXPECT_TRUE(folderListShows(utf8(output / fromUtf8("図面")))) << text(kDirectoryListId);
    selectFolderRow("出力");
    doubleClickSelectedFolder();
    ASSERT_TRUE(folderListShows(utf8(output))) << text(kDirectoryListId);

    type(kDiameterEditId, "10");
    type(kPitchEditId, "2");
    type(kFileNameEditId, "ばね.txt");
    EXPECT_EQ(convert(1), std::vector<std::string>{"変換しました"});
    const fs::path written = output / fromUtf8("ばね.dxf");
    ASSERT_TRUE(fs::exists(written));
    EXPECT_TRUE(test::sameDrawing(test::readFile(written), test::referenceDrawing(), {5, 2}));

    // Without a template in the start folder, the one in the chosen folder is not used.
    fs::remove(startFolder_ / "PreData.txt");
    EXPECT_EQ(convert(1), std::vector<std::string>{"PreData.txtファイルが存在しません"});
}

TEST_F(QuelixWindowTest, ChoosingADriveMovesTheFolderList)
{
    ASSERT_NE(::GetDriveTypeW(L"Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR))
        << "drive Q: is missing: run the tests through scripts/wine-run";
    const fs::path onQ = "Q:\\window-test.dxf";
    fs::remove(onQ);
    start();

    const HWND drives = control(kDriveListId);
    const auto count = ::SendMessageW(drives, CB_GETCOUNT, 0, 0);
    LRESULT driveQ = CB_ERR;
    for (LRESULT item = 0; item < count; ++item) {
        wchar_t shown[300] = {};
        ::SendMessageW(drives, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(shown));
        if (shown[0] == L'q' && shown[1] == L':')
            driveQ = item;
    }
    ASSERT_NE(driveQ, CB_ERR) << "the drive list does not show drive Q:";
    ::SendMessageW(drives, CB_SETCURSEL, static_cast<WPARAM>(driveQ), 0);
    ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kDriveListId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(drives));
    EXPECT_TRUE(folderListShows("Q:\\")) << text(kDirectoryListId);

    type(kDiameterEditId, "10");
    type(kPitchEditId, "2");
    type(kFileNameEditId, "window-test");
    EXPECT_EQ(convert(1), std::vector<std::string>{"変換しました"});
    EXPECT_TRUE(fs::exists(onQ));
    fs::remove(onQ);
}

TEST_F(QuelixWindowTest, ExitAndClosingEndTheProgram)
{
    for (const bool byExitButton : {true, false}) {
        SCOPED_TRACE(byExitButton ? "Exit" : "close");
        start();
        if (byExitButton) {
            click(kExitButtonId);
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

// The form under Wine: its controls, refusals, Convert, the folder and drive lists, Exit.
#include "tests/windows/window/window_harness.h"

namespace quelix::window_test {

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
    // Its focus ring and the menus' access keys show without a key pressed first.
    const LRESULT hidden = ::SendMessageW(control(ControlRole::ConvertButton), WM_QUERYUISTATE, 0, 0);
    EXPECT_EQ(hidden & (UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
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
    const int dpi = dpiOf(window_);
    ASSERT_NE(dpi, 0);
    const auto px = [dpi](int twips) { return ::MulDiv(twips, dpi, 1440); };

    const form::FormControl& frame = form::formControl(form::kOptionFrame);
    for (const form::FormControl& formControl : form::kFormControls) {
        SCOPED_TRACE(std::string(formControl.objectName));
        const bool inFrame = formControl.kind == form::ControlKind::Option;
        // A caption may be wider or taller, to fit its text; the drive list's height is
        // its drop-down's.
        const bool grows = formControl.kind == form::ControlKind::Label || inFrame;
        const RECT rect = placeOf(control(formControl.role));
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
    expectCaptionsWholeAndClearOfTheirBoxes(dpi);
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

// The form at 144 DPI, as on a monitor at 150 %.
TEST_F(QuelixWindowTest, ScalesItsTwipsToTheMonitorsDpi)
{
    startAt(144);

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
    expectCaptionsWholeAndClearOfTheirBoxes(144);

    // The spring window, at the same DPI.
    const HWND spring = chooseSpringDesign();
    ASSERT_NE(spring, nullptr);
    ::GetClientRect(spring, &client);
    // Its client is the table's size wherever the desktop holds it. This one, 1024 × 768, is
    // smaller than the spring window at 144 DPI (1512 × 918 pixels): there the window takes
    // the whole work area and scrolls (SpringWindowAtScale tests the scrolling).
    RECT frame{};
    RECT screen{};
    ::GetWindowRect(spring, &frame);
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    const auto expectSide = [](LONG shown, int twips, LONG frameSide, LONG desktopSide) {
        const LONG table = ::MulDiv(twips, 144, 1440);
        if (table + (frameSide - shown) <= desktopSide) {
            EXPECT_EQ(shown, table);
        } else {
            EXPECT_LT(shown, table);
            EXPECT_GE(frameSide, desktopSide);
        }
    };
    expectSide(client.right, form::kSpringFormWidthTwips, frame.right - frame.left, screen.right - screen.left);
    expectSide(client.bottom, form::kSpringFormHeightTwips, frame.bottom - frame.top, screen.bottom - screen.top);
    const RECT close = placeOf(::GetDlgItem(spring, springControlId(form::SpringControlRole::CloseButton)));
    EXPECT_EQ(close.left, ::MulDiv(form::springControl(form::SpringControlRole::CloseButton).left, 144, 1440));
    EXPECT_EQ(close.top, ::MulDiv(form::springControl(form::SpringControlRole::CloseButton).top, 144, 1440));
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

TEST_F(QuelixWindowTest, ReadingTheFolderListAgainKeepsTheHighlightedRowAndScrolling)
{
    // More subfolders than the list shows at once.
    for (int n = 10; n < 50; ++n)
        fs::create_directory(startFolder_ / ("f" + std::to_string(n)));
    start();
    const HWND list = control(ControlRole::DirectoryList);
    selectFolderRow("f30");
    const LRESULT highlighted = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(highlighted - 3), 0);
    const LRESULT topRow = ::SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    ASSERT_GT(topRow, 0);

    // A folder made meanwhile, above the highlighted one; the user comes back to the window.
    fs::create_directory(startFolder_ / "f00");
    ::PostMessageW(window_, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    ::PostMessageW(window_, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    ASSERT_TRUE(waitFor([this] {
        for (const FolderRowSeen& row : folderRows()) {
            if (row.text.ends_with("f00"))
                return true;
        }
        return false;
    }));
    const std::vector<FolderRowSeen> rows = folderRows();
    const auto selected = static_cast<std::size_t>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    ASSERT_LT(selected, rows.size());
    EXPECT_TRUE(rows[selected].text.ends_with(" f30")) << rows[selected].text;
    EXPECT_EQ(::SendMessageW(list, LB_GETTOPINDEX, 0, 0), topRow);

    // Another folder opened: its own row is highlighted.
    doubleClickSelectedFolder();
    ASSERT_TRUE(folderListShows(utf8(startFolder_ / "f30")));
    const auto opened = static_cast<std::size_t>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    ASSERT_LT(opened, folderRows().size());
    EXPECT_TRUE(folderRows()[opened].openFolder);
}

TEST_F(QuelixWindowTest, TypingTheFirstLettersOfAFolderMovesToIt)
{
    for (const char* name : {"alpha", "beta", "bravo", "Brackets"})
        fs::create_directory(startFolder_ / name);
    fs::create_directory(startFolder_ / fromUtf8("図面"));
    start();
    const HWND list = control(ControlRole::DirectoryList);
    const auto highlighted = [&] {
        const std::vector<FolderRowSeen> rows = folderRows();
        const auto selected = static_cast<std::size_t>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
        if (selected >= rows.size())
            return std::string();
        const std::string& text = rows[selected].text;
        return text.substr(std::min(text.find_first_not_of(' '), text.size()));
    };
    // Keys as the list takes them: WM_CHAR, through the window's message loop.
    const auto typeKeys = [&](std::wstring_view keys) {
        for (const wchar_t key : keys)
            ASSERT_TRUE(::PostMessageW(list, WM_CHAR, key, 1));
    };
    const std::string openFolder = highlighted();
    ASSERT_EQ(openFolder, "Quelix");

    // A blank matches no name: the rows' indent is not part of one.
    typeKeys(L" ");
    ::Sleep(300);
    EXPECT_EQ(highlighted(), openFolder);
    // After a pause, a new word.
    ::Sleep(static_cast<DWORD>(form::kTypeAheadPauseMilliseconds) + 100);
    typeKeys(L"bra");
    EXPECT_TRUE(waitFor([&] { return highlighted() == "Brackets"; })) << highlighted();
    typeKeys(L"v");
    EXPECT_TRUE(waitFor([&] { return highlighted() == "bravo"; })) << highlighted();
    ::Sleep(static_cast<DWORD>(form::kTypeAheadPauseMilliseconds) + 100);
    typeKeys(L"図");
    EXPECT_TRUE(waitFor([&] { return highlighted() == "図面"; })) << highlighted();
    // Enter opens the folder found.
    pressEnterInFolderList();
    EXPECT_TRUE(folderListShows(utf8(startFolder_ / fromUtf8("図面"))));
}

TEST_F(QuelixWindowTest, MenusOpenWithTheirAccessKeys)
{
    start();
    // What Alt and a letter send the window: the menu whose name has that access key opens
    // (表示(V), ばね(S)); a letter no menu has opens none.
    for (const wchar_t key : {L'v', L's', L'x'}) {
        SCOPED_TRACE(static_cast<char>(key));
        ASSERT_TRUE(::PostMessageW(window_, WM_SYSCOMMAND, SC_KEYMENU, key));
        const auto popups = [this] { return windowsOf(process_.dwProcessId, L"#32768"); };
        if (key == L'x') {
            ::Sleep(500);
            EXPECT_TRUE(popups().empty());
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return !popups().empty(); })) << "no menu opened";
        for (const HWND popup : popups()) {
            ::PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            ::PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        ASSERT_TRUE(waitFor([&] { return popups().empty(); })) << "the menu did not close";
    }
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

} // namespace quelix::window_test

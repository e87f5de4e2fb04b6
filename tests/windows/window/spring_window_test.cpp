// The spring window under Wine: opening and hiding, its controls against the table, its
// figures and notes, design from loads, the checks and the load–height diagram, its Convert
// in each output kind.
#include "tests/windows/window/window_harness.h"

#include "conversion/parameter_reading.h"
#include "form/load_diagram.h"
#include "form/spring_outputs.h"

#include <array>

namespace quelix::window_test {

TEST_F(SpringWindowTest, OpensFromTheMenuBesideTheFormAndHidesWhenClosed)
{
    start();
    openSpring();
    EXPECT_EQ(textOf(spring_), form::caption::kSpringTitle);
    // A window of its own: Windows keeps an owned window above its owner.
    EXPECT_EQ(::GetWindow(spring_, GW_OWNER), nullptr);
    // Beside the form, clear of it where the screen has room for both (on the tests' 1024 ×
    // 768 desktop it has not: the window is wider than 1024 less the form).
    EXPECT_TRUE(placedBeside(spring_, window_));
    typeSpring(Role::WireEdit, "3");

    // 閉じる, the title bar's close and Escape each hide it; the menu brings back the same
    // window, as it was left, and the program runs on.
    const auto hidesAndComesBack = [&](const char* how, auto close) {
        SCOPED_TRACE(how);
        close();
        ASSERT_TRUE(waitFor([&] { return !::IsWindowVisible(spring_); })) << "still shown";
        EXPECT_EQ(::WaitForSingleObject(process_.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        EXPECT_TRUE(::IsWindowVisible(window_));
        EXPECT_EQ(chooseSpringDesign(), spring_);
        EXPECT_EQ(springText(Role::WireEdit), "3");
    };
    hidesAndComesBack("閉じる", [&] { clickSpring(Role::CloseButton); });
    hidesAndComesBack("title bar", [&] { ::PostMessageW(spring_, WM_CLOSE, 0, 0); });
    hidesAndComesBack("Escape", [&] {
        ::PostMessageW(springControl(Role::WireEdit), WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageW(springControl(Role::WireEdit), WM_KEYUP, VK_ESCAPE, 0);
    });
    // Chosen while shown, it is the same window still.
    EXPECT_EQ(chooseSpringDesign(), spring_);
    EXPECT_EQ(windowsOf(process_.dwProcessId, kSpringClassName, true), std::vector<HWND>{spring_});

    // The form comes to the front, above the spring window, when brought there as a click
    // brings it; the spring window stays open behind it.
    const auto above = [](HWND upper, HWND lower) {
        for (HWND at = ::GetTopWindow(nullptr); at != nullptr; at = ::GetWindow(at, GW_HWNDNEXT)) {
            if (at == upper)
                return true;
            if (at == lower)
                return false;
        }
        return false;
    };
    EXPECT_TRUE(above(spring_, window_));
    ::SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(waitFor([&] { return above(window_, spring_); })) << "the spring window stays above the form";
    EXPECT_TRUE(::IsWindowVisible(spring_));
}

TEST_F(SpringWindowTest, ShowsWhereConvertWritesAndCopiesTheFigures)
{
    start();
    openSpring();
    enter(workedExample());
    // No name yet: what Convert would say; then the name as composed, before anything is
    // written: "..\\up1" is cut at its first "." and writes ".dxf".
    EXPECT_EQ(springText(Role::DestinationValue), "ファイル名を入力してください。");
    type(ControlRole::FileNameEdit, "..\\up1");
    EXPECT_TRUE(waitFor([&] { return springText(Role::DestinationValue).ends_with("\\.dxf"); }))
        << springText(Role::DestinationValue);
    type(ControlRole::FileNameEdit, "up1");
    ASSERT_TRUE(waitFor([&] { return springText(Role::DestinationValue).ends_with("\\up1.dxf"); }))
        << springText(Role::DestinationValue);
    // In another folder of the form: the destination follows, and Convert writes there.
    const fs::path output = startFolder_ / "coils";
    fs::create_directory(output);
    ::SendMessageW(window_, WM_ACTIVATE, WA_ACTIVE, 0); // reads the folders again, before the next look
    selectFolderRow("coils");
    pressEnterInFolderList();
    ASSERT_TRUE(folderListShows(utf8(output))) << text(ControlRole::DirectoryList);
    const std::string destination = utf8(output / "up1.dxf");
    EXPECT_TRUE(waitFor([&] { return springText(Role::DestinationValue) == destination; }))
        << springText(Role::DestinationValue) << " for " << destination;
    EXPECT_EQ(convertSpring(1), std::vector<std::string>{"変換しました"});
    EXPECT_TRUE(fs::exists(output / "up1.dxf"));

    // コピー: every figure as key=value lines, as quelix-convert --figures prints them.
    emptyClipboard();
    clickSpring(Role::CopyButton);
    const std::string expected
        = windowsLines(form::figuresToCopy(form::springRequest(workedExample(), utf8(output), "up1")));
    ASSERT_TRUE(waitFor([&] { return !clipboardText().empty(); }));
    EXPECT_EQ(clipboardText(), expected);
    EXPECT_EQ(clipboardText().rfind("total_coils=10\r\nactive_coils=8\r\nfree_length=52\r\n", 0), 0u);
    EXPECT_TRUE(
        clipboardText().ends_with("mean_diameter=20\r\nactive_pitch=6\r\nshear_modulus=78500\r\ndensity=7.85\r\n"));
    // Refused, there is nothing to copy.
    typeSpring(Role::WireEdit, "");
    EXPECT_TRUE(waitFor([&] { return ::IsWindowEnabled(springControl(Role::CopyButton)) == FALSE; }));
}

TEST_F(SpringWindowTest, SwitchingAKindConvertsTheNumberAndTheNotesSayTheFieldsWords)
{
    start();
    openSpring();
    // The first note names the field as the window does.
    typeSpring(Role::WireEdit, "2");
    EXPECT_TRUE(waitFor([&] { return springText(Role::Notes) == "平均径 Dを入力してください。"; }))
        << springText(Role::Notes);
    enter(workedExample());
    const Shown example = summaryOf(workedExample());
    ASSERT_TRUE(waitFor([&] { return shown() == example; }));
    // D 20 becomes the outer diameter 22 (D + d), p 6 the free length 52 (p·Na + 2·ne·d):
    // the same spring.
    pick(Role::DiameterKindChoice, 1);
    EXPECT_EQ(springText(Role::DiameterEdit), "22");
    pick(Role::LengthKindChoice, 1);
    EXPECT_EQ(springText(Role::LengthEdit), "52");
    EXPECT_TRUE(waitFor([&] { return shown() == example; })) << shown().notes;
    // L0 50 back to the pitch: (50 − 4) / 8 = 5.75; L0 6, refused, is cleared.
    typeSpring(Role::LengthEdit, "50");
    pick(Role::LengthKindChoice, 0);
    EXPECT_EQ(springText(Role::LengthEdit), "5.75");
    pick(Role::LengthKindChoice, 1);
    typeSpring(Role::LengthEdit, "6");
    pick(Role::LengthKindChoice, 0);
    EXPECT_EQ(springText(Role::LengthEdit), "");
    EXPECT_TRUE(waitFor([&] { return springText(Role::Notes) == "ピッチを入力してください。"; }));
}

TEST_F(SpringWindowTest, BuildsItsControlsFromTheTableAtTheirTwipsInTabOrder)
{
    start();
    openSpring();
    const int dpi = dpiOf(spring_);
    ASSERT_NE(dpi, 0);
    const auto px = [dpi](int twips) { return ::MulDiv(twips, dpi, 1440); };
    const form::SpringEntry initial = form::SpringEntry::initial();

    for (const form::SpringControl& control : form::kSpringControls) {
        SCOPED_TRACE(std::string(control.objectName));
        const HWND handle = springControl(control.role);
        ASSERT_NE(handle, nullptr);
        const LONG_PTR style = ::GetWindowLongPtrW(handle, GWL_STYLE);
        // The profile's table takes the focus in its cells, not itself.
        EXPECT_EQ((style & WS_TABSTOP) != 0, control.tabIndex >= 0 && control.kind != Kind::Table);
        // The loads wait for 荷重から.
        EXPECT_EQ(::IsWindowVisible(handle) != FALSE, form::springInputShown(initial, control.role));
        switch (control.kind) {
        case Kind::Label:
            EXPECT_EQ(classOf(handle), L"Static");
            break;
        case Kind::Notes:
            // Read-only lines that scroll once they pass the foot.
            EXPECT_EQ(classOf(handle), L"Edit");
            EXPECT_EQ(style & (ES_MULTILINE | ES_READONLY | WS_VSCROLL), ES_MULTILINE | ES_READONLY | WS_VSCROLL);
            break;
        case Kind::Edit:
        case Kind::Figure:
            EXPECT_EQ(classOf(handle), L"Edit");
            EXPECT_EQ((style & ES_READONLY) != 0, control.kind == Kind::Figure);
            break;
        case Kind::Choice: {
            EXPECT_EQ(classOf(handle), L"ComboBox");
            EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
            // Its list as wide as its longest item (SWOSC-V's name), in the list's font.
            const HDC dc = ::GetDC(handle);
            const HGDIOBJ previous
                = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(handle, WM_GETFONT, 0, 0)));
            for (const std::string& item : form::springChoices(control.role)) {
                const std::wstring shown = widen(item);
                SIZE extent{};
                ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
                EXPECT_GE(::SendMessageW(handle, CB_GETDROPPEDWIDTH, 0, 0), extent.cx) << item;
            }
            ::SelectObject(dc, previous);
            ::ReleaseDC(handle, dc);
            break;
        }
        case Kind::Frame:
            EXPECT_EQ(classOf(handle), L"Button");
            EXPECT_EQ(style & BS_TYPEMASK, BS_GROUPBOX);
            break;
        case Kind::Button:
            EXPECT_EQ(classOf(handle), L"Button");
            EXPECT_EQ(style & BS_TYPEMASK, control.role == Role::ConvertButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            break;
        case Kind::FigureList:
            EXPECT_EQ(classOf(handle), L"Edit");
            EXPECT_NE(style & ES_READONLY, 0);
            EXPECT_NE(style & ES_MULTILINE, 0);
            break;
        case Kind::Diagram:
            EXPECT_EQ(classOf(handle), L"Static");
            EXPECT_EQ(style & SS_TYPEMASK, SS_OWNERDRAW);
            break;
        case Kind::Table:
            EXPECT_EQ(classOf(handle), kProfileTableClassName);
            EXPECT_NE(::GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);
            for (std::size_t column = 0; column < form::kProfileColumnCount; ++column)
                EXPECT_EQ(textOf(::GetDlgItem(handle, profileColumnCaptionId(column))),
                    form::kProfileColumns[column].caption);
            // No rows as it opens.
            EXPECT_EQ(::GetDlgItem(::GetDlgItem(handle, kProfileRowsId), profileCellId(0, 0)), nullptr);
            break;
        }
        // The captions, the buttons' and the frame's texts and the edits' starting texts;
        // each choice's items, on its usual one.
        if (control.kind == Kind::Choice) {
            std::vector<std::string> items;
            const auto count = ::SendMessageW(handle, CB_GETCOUNT, 0, 0);
            for (LRESULT item = 0; item < count; ++item) {
                std::wstring shown(
                    static_cast<std::size_t>(::SendMessageW(handle, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0)) + 1,
                    L'\0');
                shown.resize(static_cast<std::size_t>(::SendMessageW(
                    handle, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(shown.data()))));
                items.push_back(narrow(shown));
            }
            EXPECT_EQ(items, form::springChoices(control.role));
            EXPECT_EQ(::SendMessageW(handle, CB_GETCURSEL, 0, 0), form::springChoiceDefault(control.role));
        } else if (control.kind != Kind::Figure && control.kind != Kind::Notes && control.kind != Kind::FigureList) {
            EXPECT_EQ(textOf(handle), control.text);
        }
        // A caption may be wider or taller, to fit its text; a choice's height is its
        // drop-down's.
        const RECT rect = placeOf(handle);
        EXPECT_EQ(rect.left, px(control.left));
        EXPECT_EQ(rect.top, px(control.top));
        if (control.kind == Kind::Label) {
            EXPECT_GE(rect.right - rect.left, px(control.width));
            EXPECT_GE(rect.bottom - rect.top, px(control.height));
        } else {
            EXPECT_EQ(rect.right - rect.left, px(control.width));
            if (control.kind != Kind::Choice) {
                EXPECT_EQ(rect.bottom - rect.top, px(control.height));
            }
        }
    }
    RECT client{};
    ::GetClientRect(spring_, &client);
    EXPECT_EQ(client.right, px(form::kSpringFormWidthTwips));
    EXPECT_EQ(client.bottom, px(form::kSpringFormHeightTwips));

    // The focus starts on the first input; Tab goes through the table's tab indexes of the
    // controls shown and round again; Enter presses Convert.
    std::vector<const form::SpringControl*> order = form::springControlsInTabOrder();
    // Not the loads, which wait for 荷重から, nor 行を削除 and the table, which wait for a row.
    std::erase_if(order, [&](const form::SpringControl* c) {
        return !form::springInputShown(initial, c->role) || !form::springInputUsed(initial, c->role)
            || c->kind == Kind::Table;
    });
    const HWND first = springControl(order.front()->role);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    EXPECT_TRUE(waitFor([&] { return ::GetGUIThreadInfo(process_.dwThreadId, &thread) && thread.hwndFocus == first; }))
        << "the focus is on " << ::GetDlgCtrlID(thread.hwndFocus);
    // コピー takes the focus once there are figures to copy.
    enter(workedExample());
    ASSERT_TRUE(waitFor([&] { return ::IsWindowEnabled(springControl(Role::CopyButton)) != FALSE; }));
    HWND current = first;
    for (std::size_t i = 1; i <= order.size(); ++i) {
        current = ::GetNextDlgTabItem(spring_, current, FALSE);
        EXPECT_EQ(current, springControl(order[i % order.size()]->role)) << "stop " << i;
    }
    const auto defaultButton = ::SendMessageW(spring_, DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defaultButton), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultButton), springControlId(Role::ConvertButton));
}

TEST_F(SpringWindowTest, TheFiguresAndNotesFollowEveryFieldAndChoice)
{
    start();
    openSpring();
    // At first the wire is missing: no figures, and the notes say what a run would.
    EXPECT_EQ(shown(), summaryOf(form::SpringEntry::initial()));
    EXPECT_FALSE(shown().notes.empty());

    const form::SpringEntry example = workedExample();
    form::SpringEntry byOuterAndFreeLength = example; // the same spring, left-handed
    byOuterAndFreeLength.choice(Role::DiameterKindChoice) = 1;
    byOuterAndFreeLength.text(Role::DiameterEdit) = "22";
    byOuterAndFreeLength.choice(Role::LengthKindChoice) = 1;
    byOuterAndFreeLength.text(Role::LengthEdit) = "52";
    byOuterAndFreeLength.choice(Role::DirectionChoice) = 1;
    form::SpringEntry otherMaterial = example;
    otherMaterial.choice(Role::MaterialChoice)
        = static_cast<int>(std::find_if(springMaterials().begin(), springMaterials().end(),
                               [](const SpringMaterial& m) { return m.name == "SUS304"; })
            - springMaterials().begin());
    form::SpringEntry openEnds = example;
    openEnds.choice(Role::EndTypeChoice) = 2;
    form::SpringEntry ownModulus = example;
    ownModulus.text(Role::ShearModulusEdit) = "39250"; // half of SWP-B's: half the rate
    form::SpringEntry coilsTouch = example;
    coilsTouch.text(Role::LengthEdit) = "2"; // the pitch of the wire
    form::SpringEntry warned = example; // a low index, few coils, and conical
    warned.text(Role::WireEdit) = "6";
    warned.text(Role::LengthEdit) = "8";
    warned.text(Role::ActiveCoilsEdit) = "2";
    warned.text(Role::DiameterIncrementEdit) = "1";

    // The worked example's figures computed by hand: k = G·d⁴ / (8·Na·D³), c = D/d,
    // F = k·(L0 − Hs), τ = κ·8·F·D / (π·d³).
    const std::vector<std::pair<Role, std::string>> byHand
        = {{Role::SpringRateValue, "2.453125"}, {Role::SpringIndexValue, "10"}, {Role::SolidLoadValue, "78.5"},
            {Role::SolidStressValue, "572.1264758"}, {Role::FreeLengthValue, "52"}, {Role::OuterDiameterValue, "22"}};
    const std::vector<std::pair<Role, std::string>> halfRate = {{Role::SpringRateValue, "1.2265625"}};
    struct Case {
        const char* name;
        form::SpringEntry entry;
        std::vector<std::pair<Role, std::string>> figures; // as computed by hand
        bool refused;
    };
    const Case cases[] = {
        {"worked example", example, byHand, false},
        {"outer diameter and free length", byOuterAndFreeLength, byHand, false},
        {"another material", otherMaterial, {}, false},
        {"open ends", openEnds, {}, false},
        {"own shear modulus", ownModulus, halfRate, false},
        {"coils touching", coilsTouch, {}, true},
        {"warnings", warned, {}, false},
        {"from loads", loadsExample(), {{Role::SpringRateValue, "2.5"}, {Role::FreeLengthValue, "58"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.entry);
        const Shown expected = summaryOf(c.entry);
        EXPECT_TRUE(waitFor([&] { return shown() == expected; })) << "notes: " << shown().notes;
        for (const auto& [role, text] : c.figures)
            EXPECT_EQ(springText(role), text);
        EXPECT_EQ(expected.figures[0].empty(), c.refused);
    }
    // What the choices change, they change: the material and the end type.
    EXPECT_NE(summaryOf(otherMaterial).figures, summaryOf(example).figures);
    EXPECT_NE(summaryOf(openEnds).figures, summaryOf(example).figures);
    EXPECT_EQ(summaryOf(example).notes, "");
    EXPECT_EQ(summaryOf(warned).notes.rfind(std::string(form::caption::kWarningPrefix), 0), 0u);
}

TEST_F(SpringWindowTest, ConvertWritesIntoTheFormsFolderUnderItsNameAndShowsNoWarningBox)
{
    const fs::path output = startFolder_ / fromUtf8("出力");
    fs::create_directory(output);
    start();
    openSpring();
    enter(workedExample());
    // Enter in a field presses Convert; the form's file name and folder are read then.
    ::PostMessageW(springControl(Role::WireEdit), WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessageW(springControl(Role::WireEdit), WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(answerMessageBoxes(1), std::vector<std::string>{"ファイル名を入力してください。"});
    type(ControlRole::FileNameEdit, "ばね");
    selectFolderRow("出力");
    pressEnterInFolderList();
    ASSERT_TRUE(folderListShows(utf8(output))) << text(ControlRole::DirectoryList);
    EXPECT_EQ(convertSpring(1), std::vector<std::string>{"変換しました"});

    // Byte for byte what the same request gives convert() here, from the same template.
    const auto expectedDrawing = [&](const form::SpringEntry& entry, const std::string& name) {
        const fs::path folder = temp_.path() / "expected";
        fs::create_directories(folder);
        ConvertRequest request = form::springRequest(entry, utf8(folder), name);
        request.templatePath = utf8(startFolder_ / "PreData.txt");
        const ConvertResult result = quelix::convert(request);
        EXPECT_TRUE(result.written);
        return test::readFile(fromUtf8(result.outputPath));
    };
    const fs::path written = output / fromUtf8("ばね.dxf");
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(test::readFile(written), expectedDrawing(workedExample(), "ばね"));

    // A doubtful spring is written with its warnings in the notes alone, not in boxes.
    form::SpringEntry warned = workedExample();
    warned.text(Role::WireEdit) = "6";
    warned.text(Role::LengthEdit) = "8";
    warned.text(Role::ActiveCoilsEdit) = "2";
    enter(warned);
    ASSERT_NE(springText(Role::Notes).find(form::caption::kWarningPrefix), std::string::npos);
    type(ControlRole::FileNameEdit, "warned");
    EXPECT_EQ(convertSpring(1), std::vector<std::string>{"変換しました"});
    EXPECT_EQ(test::readFile(output / "warned.dxf"), expectedDrawing(warned, "warned"));

    // A refused spring: its refusal in a box, as in the notes, and no file.
    form::SpringEntry coilsTouch = workedExample();
    coilsTouch.text(Role::LengthEdit) = "2";
    enter(coilsTouch);
    type(ControlRole::FileNameEdit, "refused");
    const std::string refusal = springText(Role::Notes);
    ASSERT_FALSE(refusal.empty());
    EXPECT_EQ(convertSpring(1), std::vector<std::string>{refusal});
    EXPECT_FALSE(fs::exists(output / "refused.dxf"));
}

TEST_F(SpringWindowTest, OpenEndsGreyOutTheDeadCoilsAndTransition)
{
    start();
    openSpring();
    form::SpringEntry entry = workedExample();
    entry.text(Role::DeadCoilsEdit) = "2.5";
    enter(entry);
    const Role greyed[] = {Role::DeadCoilsCaption, Role::DeadCoilsEdit, Role::TransitionCaption, Role::TransitionEdit};
    // Closed ends: 2.5 dead coils are refused, and the fields are there to change.
    EXPECT_TRUE(waitFor([&] { return shown().figures[0].empty(); }));
    for (const Role role : greyed)
        EXPECT_TRUE(::IsWindowEnabled(springControl(role)));
    pick(Role::EndTypeChoice, 2); // open ends
    EXPECT_TRUE(waitFor([&] { return !::IsWindowEnabled(springControl(Role::DeadCoilsEdit)); }));
    for (const Role role : greyed)
        EXPECT_FALSE(::IsWindowEnabled(springControl(role))) << static_cast<int>(role);
    EXPECT_TRUE(::IsWindowEnabled(springControl(Role::WireEdit)));
    // Not read: the spring is accepted, as springSummary() says for the open ends.
    entry.choice(Role::EndTypeChoice) = 2;
    const form::SpringSummary expected = form::springSummary(form::springRequest(entry, "", ""));
    ASSERT_TRUE(expected.accepted);
    EXPECT_TRUE(waitFor([&] { return shown().figures[0] == expected.figures[0]; }));
    pick(Role::EndTypeChoice, 0);
    EXPECT_TRUE(waitFor([&] { return ::IsWindowEnabled(springControl(Role::DeadCoilsEdit)) != FALSE; }));
}

TEST_F(SpringWindowTest, DesignFromLoadsShowsTheLoadsTheChecksAndTheDiagram)
{
    start();
    openSpring();
    const Role shape[] = {Role::ActiveCoilsEdit, Role::LengthKindChoice, Role::LengthEdit};
    const Role loads[] = {Role::Load1Caption, Role::Load1Edit, Role::Load2Caption, Role::Load2Edit};
    const auto shapeShown = [&](bool shown) {
        for (const Role role : shape) {
            if ((::IsWindowVisible(springControl(role)) != FALSE) != shown)
                return false;
        }
        for (const Role role : loads) {
            if ((::IsWindowVisible(springControl(role)) != FALSE) == shown)
                return false;
        }
        return ::IsWindowVisible(springControl(Role::Height1Edit)) != FALSE;
    };
    EXPECT_TRUE(shapeShown(true));

    // From the loads, one end free (ν = 2), grade 2: k = (50 − 20)/(50 − 38) = 2.5 N/mm,
    // L0 = 50 + 20/2.5 = 58 mm, Na = 78500·16/(8·8000·2.5) = 7.85; the critical deflection
    // 5.1067 mm, which both working deflections (8 and 20 mm) pass: a warning in the notes.
    form::SpringEntry entry = loadsExample();
    entry.choice(Role::SeatingChoice) = 3;
    entry.choice(Role::GradeChoice) = 2;
    enter(entry);
    const Shown expected = summaryOf(entry);
    EXPECT_TRUE(waitFor([&] { return shown() == expected; })) << "check figures: " << shown().checkFigures;
    EXPECT_TRUE(waitFor([&] { return shapeShown(false); }));
    EXPECT_EQ(springText(Role::ActiveCoilsFigureValue), "7.85");
    EXPECT_EQ(springText(Role::FreeLengthValue), "58");
    EXPECT_NE(shown().checkFigures.find("座屈たわみ (mm): 5.10667628"), std::string::npos);
    EXPECT_NE(shown().notes.find("座屈"), std::string::npos);

    // The diagram, read off the screen: its line in the line's colour from (L0, 0) to
    // (Hs, solid load), where diagramFrame() puts it for the panel's size at the window's
    // text height; the working points' dots where it puts them.
    const ParameterReading reading = readParameters(form::springRequest(entry, "", ""));
    ASSERT_TRUE(reading.spring);
    const form::LoadDiagram diagram = form::loadDiagram(*reading.spring);
    const HWND panel = springControl(Role::LoadDiagram);
    const auto colourOf
        = [](form::DiagramColour c) { return static_cast<std::uint32_t>(c.red << 16 | c.green << 8 | c.blue); };
    const auto isLine = [&](std::uint32_t pixel) { return pixel == colourOf(form::kDiagramLineColour); };
    RECT client{};
    ::GetClientRect(panel, &client);
    ScreenPixels pixels;
    RECT painted{};
    EXPECT_TRUE(waitFor([&] {
        pixels = screenPixels(panel);
        painted = pixels.box(isLine);
        return painted.right > painted.left;
    }));
    // The text height is the window's font's: the one that puts the line where it is painted.
    int bestHeight = 0;
    LONG bestError = 1000;
    for (int textHeight = 8; textHeight <= 40; ++textHeight) {
        const form::DiagramFrame frame = form::diagramFrame(diagram, client.right, client.bottom, textHeight);
        const LONG error = std::max({std::abs(painted.left - std::lround(frame.x(diagram.line[1].height))),
            std::abs(painted.top - std::lround(frame.y(diagram.line[1].load))),
            std::abs(painted.right - std::lround(frame.x(diagram.line[0].height))),
            std::abs(painted.bottom - std::lround(frame.y(diagram.line[0].load)))});
        if (error < bestError) {
            bestError = error;
            bestHeight = textHeight;
        }
    }
    // Within the dot over the line's solid end and the pen's width.
    EXPECT_LE(bestError, 4) << "line painted at " << painted.left << "," << painted.top << " to " << painted.right
                            << "," << painted.bottom;
    const form::DiagramFrame frame = form::diagramFrame(diagram, client.right, client.bottom, bestHeight);
    for (const form::DiagramMark& mark : diagram.marks) {
        const auto x = static_cast<std::size_t>(std::lround(frame.x(mark.at.height)));
        const auto y = static_cast<std::size_t>(std::lround(frame.y(mark.at.load)));
        EXPECT_EQ(pixels.pixels[y * static_cast<std::size_t>(pixels.width) + x],
            colourOf(form::kDiagramMarkColours[static_cast<std::size_t>(mark.kind)]))
            << mark.label;
    }

    // Back to the shape: its fields come back, the loads go; refused, the diagram is empty.
    pick(Role::DesignMethodChoice, 0);
    EXPECT_TRUE(waitFor([&] { return shapeShown(true); }));
    typeSpring(Role::WireEdit, "");
    EXPECT_TRUE(waitFor([&] { return screenPixels(panel).count(isLine) == 0; }));
}

TEST_F(SpringWindowTest, ConvertWritesEachOutputKindAsTheLibraryDoes)
{
    const fs::path output = startFolder_ / fromUtf8("出力");
    fs::create_directory(output);
    start();
    openSpring();
    type(ControlRole::FileNameEdit, "ばね");
    selectFolderRow("出力");
    pressEnterInFolderList();
    ASSERT_TRUE(folderListShows(utf8(output))) << text(ControlRole::DirectoryList);
    form::SpringEntry entry = loadsExample();
    for (std::size_t n = 0; n < form::kSpringOutputs.size(); ++n) {
        const DrawingKind kind = form::kSpringOutputs[n].kind;
        SCOPED_TRACE(std::string(drawingKindName(kind)));
        entry.choice(Role::OutputChoice) = static_cast<int>(n);
        enter(entry);
        EXPECT_EQ(convertSpring(1), std::vector<std::string>{"変換しました"});
        // The same spring asked of the library as quelix-convert --drawing asks it.
        ConvertRequest request;
        request.directory = utf8(temp_.path() / "expected");
        // Under the same name: the sheet's title block names its file.
        request.fileName = "ばね";
        request.templatePath = utf8(startFolder_ / "PreData.txt");
        request.diameter = "20";
        request.spring.endType = "closed-ground";
        request.spring.wire = "2";
        request.spring.height1 = "50";
        request.spring.load1 = "20";
        request.spring.height2 = "38";
        request.spring.load2 = "50";
        request.drawing = kind;
        fs::create_directories(temp_.path() / "expected");
        const ConvertResult expected = quelix::convert(request);
        ASSERT_TRUE(expected.written);
        const std::string extension = kind == DrawingKind::Stl ? ".stl" : ".dxf";
        const fs::path written = output / fromUtf8("ばね" + extension);
        ASSERT_TRUE(fs::exists(written));
        EXPECT_EQ(test::readFile(written), test::readFile(fromUtf8(expected.outputPath)));
    }
}

// At 100 %, 125 % and 150 %: every caption's text, in its own font, stands a few pixels
// clear of every other control shown and inside the window, in both design methods; the
// figures' captions inside their frame and every other control clear of it. The window
// lies inside the work area, and every control can be scrolled into sight.
class SpringWindowAtScale : public SpringWindowTest, public ::testing::WithParamInterface<DWORD> { };

TEST_P(SpringWindowAtScale, CaptionsStandClearOfTheirBoxesAndEveryControlCanBeReached)
{
    startAt(GetParam());
    openSpring();
    // (GetDpiForWindow() answers another process at this one's DPI: the window's own is
    // seen in where it puts its controls.)
    const int dpi = static_cast<int>(GetParam());
    const int gap = ::MulDiv(4, dpi, 96);
    const auto px = [dpi](int twips) { return ::MulDiv(twips, dpi, 1440); };
    ASSERT_EQ(placeOf(springControl(Role::CloseButton)).left, px(form::springControl(Role::CloseButton).left));
    // A control's place in the spring window's client area; a choice's without its list.
    const auto placeOfControl = [&](const form::SpringControl& control) {
        RECT place = placeOf(springControl(control.role));
        if (control.kind == Kind::Choice)
            place.bottom = std::min(place.bottom, place.top + px(control.height));
        return place;
    };
    const auto textExtent = [](HWND handle, const std::string& text) {
        const HDC dc = ::GetDC(handle);
        const HGDIOBJ previous
            = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(handle, WM_GETFONT, 0, 0)));
        const std::wstring shown = widen(text);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
        ::SelectObject(dc, previous);
        ::ReleaseDC(handle, dc);
        return extent;
    };
    const auto tooClose = [gap](const RECT& a, const RECT& b) {
        return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;
    };
    const auto inside = [](const RECT& outer, const RECT& inner) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
            && inner.bottom <= outer.bottom;
    };
    enter(workedExample());
    for (const int method : {0, 1}) {
        SCOPED_TRACE(method == 0 ? "形状から" : "荷重から");
        pick(Role::DesignMethodChoice, method);
        const RECT page{0, 0, px(form::kSpringFormWidthTwips), px(form::kSpringFormHeightTwips)};
        const form::SpringControl& frameControl = form::springControl(Role::FiguresFrame);
        const RECT frame = placeOfControl(frameControl);
        // The frame's title, drawn a character in from its left.
        const SIZE title = textExtent(springControl(Role::FiguresFrame), std::string(frameControl.text));
        EXPECT_LT(title.cx + 4 * gap, frame.right - frame.left);
        for (const form::SpringControl& caption : form::kSpringControls) {
            const HWND label = springControl(caption.role);
            if (caption.kind != Kind::Label || ::IsWindowVisible(label) == FALSE)
                continue;
            const RECT place = placeOfControl(caption);
            const SIZE extent = textExtent(label, std::string(caption.text));
            const RECT text{place.left, place.top, place.left + extent.cx, place.top + extent.cy};
            EXPECT_TRUE(inside(RECT{page.left + gap, page.top + gap, page.right - gap, page.bottom - gap}, text))
                << caption.objectName;
            for (const form::SpringControl& other : form::kSpringControls) {
                if (other.role == caption.role || ::IsWindowVisible(springControl(other.role)) == FALSE)
                    continue;
                const RECT otherPlace = placeOfControl(other);
                if (other.role == Role::FiguresFrame && inside(frame, text)) {
                    EXPECT_TRUE(inside(
                        RECT{frame.left + gap, frame.top + title.cy + gap, frame.right - gap, frame.bottom - gap},
                        text))
                        << caption.objectName << " in its frame";
                    continue;
                }
                EXPECT_FALSE(tooClose(text, otherPlace)) << caption.objectName << " against " << other.objectName;
            }
        }
        for (const form::SpringControl& other : form::kSpringControls) {
            const RECT otherPlace = placeOfControl(other);
            if (other.role == Role::FiguresFrame || ::IsWindowVisible(springControl(other.role)) == FALSE
                || inside(frame, otherPlace))
                continue;
            EXPECT_FALSE(tooClose(frame, otherPlace)) << other.objectName << " against the frame";
        }
    }

    // Inside the monitor's work area (at 150 % on the tests' 1024 × 768 desktop the page is
    // larger: the window scrolls).
    RECT placed{};
    ::GetWindowRect(spring_, &placed);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(spring_, MONITOR_DEFAULTTONEAREST), &monitor));
    EXPECT_TRUE(inside(monitor.rcWork, placed));
    RECT client{};
    ::GetClientRect(spring_, &client);
    const bool fits
        = client.right >= px(form::kSpringFormWidthTwips) && client.bottom >= px(form::kSpringFormHeightTwips);
    SCOPED_TRACE("client " + std::to_string(client.right) + " × " + std::to_string(client.bottom) + ", window "
        + std::to_string(placed.right - placed.left) + " × " + std::to_string(placed.bottom - placed.top)
        + ", work area " + std::to_string(monitor.rcWork.right - monitor.rcWork.left) + " × "
        + std::to_string(monitor.rcWork.bottom - monitor.rcWork.top));
    if (GetParam() == 96) {
        EXPECT_TRUE(fits);
    } else if (GetParam() == 144) {
        EXPECT_FALSE(fits);
    }
    // Scrolled to each corner in turn, each edge of every control comes into sight in one of
    // them: the control whole, or (larger than the window: the destination, the profile
    // table at 150 %) each of its sides in turn.
    std::vector<std::array<bool, 4>> edgesSeen(form::kSpringControlCount, {false, false, false, false});
    for (const WORD across : {WORD{SB_TOP}, WORD{SB_BOTTOM}}) {
        for (const WORD down : {WORD{SB_TOP}, WORD{SB_BOTTOM}}) {
            ::SendMessageW(spring_, WM_HSCROLL, MAKEWPARAM(across, 0), 0);
            ::SendMessageW(spring_, WM_VSCROLL, MAKEWPARAM(down, 0), 0);
            for (const form::SpringControl& control : form::kSpringControls) {
                const RECT place = placeOfControl(control);
                std::array<bool, 4>& seen = edgesSeen[static_cast<std::size_t>(control.role)];
                seen[0] = seen[0] || (place.left >= 0 && place.left <= client.right);
                seen[1] = seen[1] || (place.right >= 0 && place.right <= client.right);
                seen[2] = seen[2] || (place.top >= 0 && place.top <= client.bottom);
                seen[3] = seen[3] || (place.bottom >= 0 && place.bottom <= client.bottom);
            }
        }
    }
    std::vector<bool> reached(form::kSpringControlCount, false);
    for (std::size_t n = 0; n < reached.size(); ++n)
        reached[n] = edgesSeen[n][0] && edgesSeen[n][1] && edgesSeen[n][2] && edgesSeen[n][3];
    for (const form::SpringControl& control : form::kSpringControls)
        EXPECT_TRUE(reached[static_cast<std::size_t>(control.role)]) << control.objectName << " out of reach";
    // Back at the top left, every control stands at its twips again.
    ::SendMessageW(spring_, WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    ::SendMessageW(spring_, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    for (const form::SpringControl& control : form::kSpringControls) {
        const RECT place = placeOf(springControl(control.role));
        EXPECT_EQ(place.left, px(control.left)) << control.objectName;
        EXPECT_EQ(place.top, px(control.top)) << control.objectName;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, SpringWindowAtScale, ::testing::Values(DWORD{96}, DWORD{120}, DWORD{144}));

// Rows typed into the profile's table, cell by cell as a user types them: the figures,
// the notes and the greyed fields follow each keystroke, and are what springSummary()
// says for the same rows; Tab goes through the cells; 行を削除 removes the row last edited.
TEST_F(SpringWindowTest, TheProfileTableDrivesTheFiguresAsItIsTyped)
{
    start();
    openSpring();
    form::SpringEntry entry = workedExample();
    enter(entry);
    ASSERT_TRUE(waitFor([&] { return shown() == summaryOf(entry); }));
    const HWND rows = ::GetDlgItem(springControl(Role::ProfileTable), kProfileRowsId);
    ASSERT_NE(rows, nullptr);
    const auto cell
        = [&](std::size_t row, std::size_t column) { return ::GetDlgItem(rows, profileCellId(row, column)); };
    const auto typeCell = [&](std::size_t row, std::size_t column, const std::string& text) {
        const std::wstring wide = widen(text);
        ::SendMessageW(cell(row, column), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        entry.profileRows[row][column] = text;
    };
    const HWND remove = springControl(Role::ProfileRemoveButton);
    EXPECT_EQ(::IsWindowEnabled(remove), FALSE);

    clickSpring(Role::ProfileAddButton);
    ASSERT_TRUE(waitFor([&] { return cell(0, 2) != nullptr; }));
    entry.profileRows.resize(1);
    EXPECT_EQ(cell(1, 0), nullptr);
    EXPECT_TRUE(waitFor([&] { return ::IsWindowEnabled(remove) != FALSE; }));
    // The new row's first cell takes the focus.
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    EXPECT_TRUE(
        waitFor([&] { return ::GetGUIThreadInfo(process_.dwThreadId, &thread) && thread.hwndFocus == cell(0, 0); }));
    // A blank row is no profile.
    EXPECT_EQ(shown(), summaryOf(workedExample()));
    EXPECT_NE(::IsWindowEnabled(springControl(Role::ActiveCoilsEdit)), FALSE);

    typeCell(0, 0, "3");
    EXPECT_TRUE(waitFor([&] {
        return springText(Role::Notes) == "プロファイルの1行目を「巻数:ピッチ:平均径」の3つの数値にしてください。";
    })) << springText(Role::Notes);
    for (const Role role :
        {Role::ActiveCoilsCaption, Role::ActiveCoilsEdit, Role::DiameterIncrementCaption, Role::DiameterIncrementEdit})
        EXPECT_EQ(::IsWindowEnabled(springControl(role)), FALSE);
    typeCell(0, 1, "6");
    typeCell(0, 2, "20");
    ASSERT_TRUE(waitFor([&] { return shown() == summaryOf(entry); })) << springText(Role::Notes);
    EXPECT_EQ(springText(form::springFigureValue(1)), "3");

    clickSpring(Role::ProfileAddButton);
    ASSERT_TRUE(waitFor([&] { return cell(1, 2) != nullptr; }));
    entry.profileRows.resize(2);
    typeCell(1, 0, "3");
    typeCell(1, 1, "x");
    // Refused, naming the row.
    EXPECT_TRUE(waitFor([&] {
        return springText(Role::Notes) == "プロファイルの2行目を「巻数:ピッチ:平均径」の3つの数値にしてください。";
    })) << springText(Role::Notes);
    typeCell(1, 1, "9");
    typeCell(1, 2, "20");
    // G·d⁴ / (8·D³·Na) = 78500·16 / (8·8000·6): the initial rate of the six coils.
    ASSERT_TRUE(waitFor([&] { return shown() == summaryOf(entry); })) << springText(Role::Notes);
    EXPECT_EQ(springText(form::springFigureValue(1)), "6");
    EXPECT_EQ(springText(Role::SpringRateValue), "3.270833333");
    EXPECT_EQ(form::springRequest(entry, "", "").profile, "3:6:20 3:9:20");

    // Tab: Copy, then the cells row by row, then 行を追加 and 行を削除.
    HWND at = springControl(Role::CopyButton);
    std::vector<HWND> expected;
    for (std::size_t row = 0; row < 2; ++row) {
        for (std::size_t column = 0; column < form::kProfileColumnCount; ++column)
            expected.push_back(cell(row, column));
    }
    expected.push_back(springControl(Role::ProfileAddButton));
    expected.push_back(remove);
    for (std::size_t n = 0; n < expected.size(); ++n) {
        at = ::GetNextDlgTabItem(spring_, at, FALSE);
        EXPECT_EQ(at, expected[n]) << "stop " << n;
    }

    // 行を削除 after a click in the first row removes it; the second row moves up.
    ::PostMessageW(cell(0, 1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::PostMessageW(cell(0, 1), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    ASSERT_TRUE(
        waitFor([&] { return ::GetGUIThreadInfo(process_.dwThreadId, &thread) && thread.hwndFocus == cell(0, 1); }));
    clickSpring(Role::ProfileRemoveButton);
    ASSERT_TRUE(waitFor([&] { return cell(1, 0) == nullptr; }));
    EXPECT_EQ(textOf(cell(0, 1)), "9");
    entry.profileRows.erase(entry.profileRows.begin());
    EXPECT_TRUE(waitFor([&] { return shown() == summaryOf(entry); })) << springText(Role::Notes);
    // The last row too: the spring of the fields alone, as before any row.
    clickSpring(Role::ProfileRemoveButton);
    ASSERT_TRUE(waitFor([&] { return cell(0, 0) == nullptr; }));
    EXPECT_TRUE(waitFor([&] { return shown() == summaryOf(workedExample()); })) << springText(Role::Notes);
    EXPECT_TRUE(waitFor([&] { return ::IsWindowEnabled(remove) == FALSE; }));
    EXPECT_NE(::IsWindowEnabled(springControl(Role::ActiveCoilsEdit)), FALSE);
}

} // namespace quelix::window_test

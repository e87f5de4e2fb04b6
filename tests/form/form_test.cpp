#include "form/folder_rows.h"
#include "form/form_table.h"
#include "form/preview_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quelix::form {
namespace {

TEST(FormTable, NamesEachRoleOnceAndGivesEachTabIndexOnce)
{
    std::set<std::string_view> names;
    std::set<int> tabIndexes;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const FormControl& control = kFormControls[i];
        EXPECT_EQ(static_cast<std::size_t>(control.role), i) << control.objectName;
        EXPECT_TRUE(names.insert(control.objectName).second) << control.objectName;
        EXPECT_TRUE(tabIndexes.insert(control.tabIndex).second) << control.objectName;
        // Inside the form; an option inside its frame.
        const FormControl& within = control.kind == ControlKind::Option
            ? formControl(kOptionFrame)
            : FormControl{{}, {}, {}, {}, 0, 0, kFormWidthTwips, kFormHeightTwips, 0};
        EXPECT_LE(control.left + control.width, within.width) << control.objectName;
        EXPECT_LE(control.top + control.height, within.height) << control.objectName;
    }
    EXPECT_EQ(*tabIndexes.begin(), 0);
    EXPECT_EQ(*tabIndexes.rbegin(), static_cast<int>(kControlCount) - 1);
    EXPECT_EQ(controlsInTabOrder().front()->role, ControlRole::ConvertButton);
}

TEST(FormTable, CaptionsGrowOnlyUpToAGapShortOfTheirBoxes)
{
    // The captions beside their boxes: room up to the gap before the box.
    const std::pair<ControlRole, ControlRole> beside[] = {{ControlRole::DiameterCaption, ControlRole::DiameterEdit},
        {ControlRole::PitchCaption, ControlRole::PitchEdit}, {ControlRole::TurnsCaption, ControlRole::TurnsEdit},
        {ControlRole::DiameterIncrementCaption, ControlRole::DiameterIncrementEdit},
        {ControlRole::PitchIncrementCaption, ControlRole::PitchIncrementEdit}};
    for (const auto& [caption, box] : beside) {
        SCOPED_TRACE(formControl(caption).objectName);
        EXPECT_EQ(formControl(caption).left + captionRoomTwips(caption) + kCaptionGapTwips, formControl(box).left);
        // Room for the longest of them, ピッチ増分: five characters of 12 pixels at 96 dpi.
        EXPECT_GE(captionRoomTwips(caption), 5 * 12 * 15);
        // The boxes of the five fields stand in one line.
        EXPECT_EQ(formControl(box).left, formControl(ControlRole::DiameterEdit).left);
    }
    // The file name's caption stands above its box: it may grow to the form's edge.
    EXPECT_EQ(captionRoomTwips(ControlRole::FileNameCaption), kFormWidthTwips - 120);
    // An option to its frame's edge.
    EXPECT_EQ(captionRoomTwips(ControlRole::LeftHandedOption), formControl(kOptionFrame).width - 480);
}

TEST(FolderRows, MarksTheOpenFolderAndSortsSubfoldersWithoutRegardToCase)
{
    const std::vector<FolderRow> rows = folderRows({{"C:\\", "C:\\"}, {"C:\\Users", "Users"}, {"C:\\Users\\me", "me"}},
        {{"C:\\Users\\me\\b", "b"}, {"C:\\Users\\me\\A", "A"}, {"C:\\Users\\me\\図面", "図面"},
            {"C:\\Users\\me\\a", "a"}});
    struct Expected {
        std::string text;
        FolderIcon icon;
        bool open;
    };
    const std::vector<Expected> expected = {
        {"C:\\", FolderIcon::Open, false},
        {"  Users", FolderIcon::Open, false},
        {"    me", FolderIcon::Open, true},
        {"      A", FolderIcon::Closed, false},
        {"      a", FolderIcon::Closed, false},
        {"      b", FolderIcon::Closed, false},
        {"      図面", FolderIcon::Closed, false},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rowText(rows[i]), expected[i].text);
        EXPECT_EQ(rows[i].icon, expected[i].icon);
        EXPECT_EQ(rows[i].isOpenFolder, expected[i].open);
    }
    EXPECT_EQ(rows[3].path, "C:\\Users\\me\\A");
    EXPECT_EQ(openFolderRow(rows), 2u);
}

TEST(FolderRows, KeepsTheBytesOfANameThatIsNotUtf8)
{
    const std::string shiftJis = "\x90\x7d\x96\xca";
    const std::vector<FolderRow> rows = folderRows({{"/", "/"}}, {{"/" + shiftJis, shiftJis}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].path, "/" + shiftJis);
    EXPECT_EQ(rowText(rows[1]), "  " + shiftJis);
}

TEST(TypeAhead, MovesToTheFolderWhoseNameStartsWithTheLettersTyped)
{
    const std::vector<FolderRow> rows = folderRows({{"C:\\", "C:\\"}, {"C:\\Users", "Users"}},
        {{"C:\\Users\\coils", "coils"}, {"C:\\Users\\Cases", "Cases"}, {"C:\\Users\\springs", "springs"},
            {"C:\\Users\\spare", "spare"}, {"C:\\Users\\図面", "図面"}});
    // Rows: C:\, Users, Cases, coils, spare, springs, 図面 (indented, but the indent is not typed).
    struct Case {
        const char* keys; // typed one byte (or one character) at a time, 100 ms apart
        std::size_t from;
        std::size_t expected;
    };
    const Case cases[] = {
        {"s", 1, 4}, // the first name that starts so, after the highlighted row
        {"sp", 1, 4},
        {"spr", 1, 5}, // typing on finds the longer name, from the row found
        {"S", 1, 4}, // without regard to case
        {"u", 4, 1}, // wrapping round to the folders above
        {"ss", 1, 5}, // a letter typed again steps to the next name that starts with it
        {"sss", 1, 4}, // and round
        {"cc", 0, 3},
        {"x", 3, 3}, // no name starts so: the highlight stays
        {" ", 3, 3}, // nor with a blank: the indent is not part of a name
        {"coilsx", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TypeAhead typeAhead;
        std::size_t row = c.from;
        long long time = 5000;
        for (const char* key = c.keys; *key != '\0'; ++key, time += 100)
            row = typeAhead.type(std::string_view(key, 1), time, rows, row);
        EXPECT_EQ(row, c.expected);
    }

    // A Japanese name, typed as one character.
    TypeAhead japanese;
    EXPECT_EQ(japanese.type("図", 0, rows, 1), 6u);
    // A pause starts a new word: "c" then, a second and more later, "s".
    TypeAhead paused;
    EXPECT_EQ(paused.type("c", 0, rows, 0), 2u);
    EXPECT_EQ(paused.type("s", kTypeAheadPauseMilliseconds + 1, rows, 2), 4u);
    // Within the pause the same keys spell "cs", which no name starts with.
    TypeAhead quick;
    EXPECT_EQ(quick.type("c", 0, rows, 0), 2u);
    EXPECT_EQ(quick.type("s", 10, rows, 2), 2u);
    // An empty list keeps row 0.
    EXPECT_EQ(TypeAhead().type("a", 0, {}, 0), 0u);
}

TEST(DriveFolders, GivesTheRootFirstAndThenTheFolderLastOpen)
{
    DriveFolders folders;
    EXPECT_EQ(folders.folderOn("D:\\", "D:\\"), "D:\\");
    folders.remember("D:\\", "D:\\work");
    folders.remember("C:\\", "C:\\Users\\me");
    folders.remember("D:\\", "D:\\work\\coils");
    EXPECT_EQ(folders.folderOn("D:\\", "D:\\"), "D:\\work\\coils");
    EXPECT_EQ(folders.folderOn("C:\\", "C:\\"), "C:\\Users\\me");
}

TEST(WindowTitle, ShowsTheOpenFolderAfterTheProgramsName)
{
    EXPECT_EQ(windowTitle("C:\\Users\\me\\図面"), "Quelix — C:\\Users\\me\\図面");
    EXPECT_EQ(windowTitle(""), "Quelix");
}

// A form of 400 × 420 pixels and a preview of 500 × 500 on a screen of 1280 × 1024.
TEST(PreviewPlacement, GoesBesideTheFormInsideTheScreen)
{
    const ScreenRect screen{0, 0, 1280, 1024};
    const int gap = 8;
    struct Case {
        const char* where = nullptr;
        ScreenRect form;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"right of it", {100, 100, 400, 420}, {508, 100, 500, 500}},
        {"left of it, no room on the right", {800, 100, 400, 420}, {292, 100, 500, 500}},
        {"right, lifted to stay on the screen", {100, 700, 400, 320}, {508, 524, 500, 500}},
        {"below, the form as wide as the screen", {0, 0, 1280, 420}, {0, 428, 500, 500}},
        {"above, the form as wide as the screen at its foot", {0, 600, 1280, 420}, {0, 92, 500, 500}},
        {"shrunk into the widest room, on the left", {300, 0, 700, 1024}, {0, 0, 292, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const ScreenRect placed = previewPlacement(c.form, 500, 500, screen, gap);
        EXPECT_EQ(placed, c.expected) << placed.left << "," << placed.top << " " << placed.width << "×"
                                      << placed.height;
        EXPECT_FALSE(overlap(placed, c.form));
        EXPECT_GE(placed.left, screen.left);
        EXPECT_GE(placed.top, screen.top);
        EXPECT_LE(placed.right(), screen.right());
        EXPECT_LE(placed.bottom(), screen.bottom());
    }
}

TEST(PreviewFigures, ReadAsTheWindowsShowThem)
{
    EXPECT_EQ(countText(73), "73");
    EXPECT_EQ(countText(720001), "720,001");
    EXPECT_EQ(countText(1000), "1,000");
    EXPECT_EQ(countText(999), "999");
    EXPECT_EQ(figureText(2.0), "2");
    EXPECT_EQ(figureText(1020000.0), "1020000");
    EXPECT_EQ(figureText(31.4787635), "31.4787635");
    EXPECT_EQ(figureText(0.1 + 0.2), "0.3");
}

} // namespace
} // namespace quelix::form

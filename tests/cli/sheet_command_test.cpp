// quelix-convert writing the spring's drawing: --drawing sheet, --sheet-size, --sheet-diameter,
// --finish and --note, their usage errors and the batch's columns.
#include "tests/cli/command_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using test::Outcome;

const std::vector<std::string> kSpring
    = {"--ends", "closed-ground", "--wire", "2", "--diameter", "20", "--pitch", "6", "--turns", "5"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The sheet with its date and file name left out, which differ from run to run.
std::string withoutDateAndName(const fs::path& path, const std::string& name)
{
    const std::string text = test::readFile(path);
    return std::regex_replace(
        std::regex_replace(text, std::regex("\\d{4}-\\d\\d-\\d\\d"), "DATE"), std::regex(name + "\\.dxf"), "NAME");
}

using SheetCommand = test::ConvertCommand;

TEST_F(SheetCommand, WritesTheSheetWithItsTexts)
{
    const Outcome outcome = runCommand(with(kSpring,
        {"--name", "spring", "--drawing", "sheet", "--sheet-size", "A3", "--finish", "ニッケルめっき", "--note",
            "見本"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind(written("spring.dxf"), 0), 0U) << outcome.out;
    const std::string sheet = test::readFile(dir() / "spring.dxf");
    // ニッケルめっき and 見本 in code page 932; the A3 border's right side at 410 mm.
    EXPECT_NE(sheet.find("\r\n  1\r\n\x83\x6A\x83\x62\x83\x50\x83\x8B\x82\xDF\x82\xC1\x82\xAB\r\n"), std::string::npos);
    EXPECT_NE(sheet.find("\r\n  1\r\n\x8C\xA9\x96\x7B\r\n"), std::string::npos);
    EXPECT_NE(sheet.find(" 10\r\n410\r\n"), std::string::npos);
}

// The figures of the spring, without the wire model's, which a sheet does not draw.
TEST_F(SheetCommand, FiguresAreTheSpringsAlone)
{
    const Outcome sheet = runCommand(with(kSpring, {"--name", "sheet", "--drawing", "sheet", "--figures"}));
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    const Outcome plain = runCommand(with(kSpring, {"--name", "plain", "--figures"}));
    EXPECT_EQ(sheet.out.substr(sheet.out.find('\n', sheet.out.find('\n') + 1)),
        plain.out.substr(plain.out.find('\n', plain.out.find('\n') + 1)));
    EXPECT_EQ(sheet.out.find("wire_volume"), std::string::npos);
}

TEST_F(SheetCommand, UsageErrors)
{
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--diameter", "20", "--pitch", "6", "--drawing", "sheet"}, "--drawing sheet needs --ends"},
        {with(kSpring, {"--drawing", "sheet", "--sheet-size", "B5"}), "--sheet-size is A4 or A3"},
        {with(kSpring, {"--finish", "めっき"}), "--finish needs --drawing sheet"},
        {with(kSpring, {"--drawing", "wire", "--note", "x"}), "--note needs --drawing sheet"},
        {with(kSpring, {"--sheet-size", "A4"}), "--sheet-size needs --drawing sheet"},
        {with(kSpring, {"--drawing", "sheet", "--sheet-diameter", "mean"}), "--sheet-diameter is outer or inner"},
        {with(kSpring, {"--sheet-diameter", "inner"}), "--sheet-diameter needs --drawing sheet"},
    };
    for (const auto& usage : cases) {
        SCOPED_TRACE(usage.error);
        const Outcome outcome = runCommand(with(usage.args, {"--name", "spring"}));
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(usage.error), std::string::npos) << outcome.err;
        EXPECT_FALSE(fs::exists(dir() / "spring.dxf"));
    }
}

// Each row's cells as the options: the same sheet as a single run, but for the file's name.
TEST_F(SheetCommand, TheBatchColumnsGiveEachRowItsSheet)
{
    test::writeFile(dir() / "springs.csv",
        "name,ends,wire,diameter,pitch,turns,drawing,sheet-size,finish,note,sheet-diameter\n"
        "a,closed-ground,2,20,6,5,sheet,A3,ショットピーニング,見本,inner\n"
        "b,closed-ground,2,20,6,5,sheet,,,,\n"
        "c,closed-ground,2,20,6,5,sheet,B5,,,\n"
        "helix,,,10,2,1,sheet,,,,\n"
        "d,closed-ground,2,20,6,5,,A3,finish,note,inner\n"
        "e,closed-ground,2,20,6,5,sheet,,,,mean\n");
    const Outcome outcome = runCommand({"--batch", "springs.csv"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("4行目: 用紙はA4かA3にしてください。"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("5行目: ばね図はばねだけに出力できます。"), std::string::npos) << outcome.err;
    EXPECT_FALSE(fs::exists(dir() / "c.dxf"));
    EXPECT_FALSE(fs::exists(dir() / "helix.dxf"));
    EXPECT_NE(outcome.err.find("7行目: コイル径はouterかinner（外径か内径）にしてください。"), std::string::npos)
        << outcome.err;
    EXPECT_FALSE(fs::exists(dir() / "e.dxf"));

    ASSERT_EQ(runCommand(with(kSpring,
                             {"--name", "single", "--drawing", "sheet", "--sheet-size", "A3", "--finish",
                                 "ショットピーニング", "--note", "見本", "--sheet-diameter", "inner"}))
                  .status,
        0);
    EXPECT_EQ(withoutDateAndName(dir() / "a.dxf", "a"), withoutDateAndName(dir() / "single.dxf", "single"));
    ASSERT_EQ(runCommand(with(kSpring, {"--name", "single", "--drawing", "sheet"})).status, 0);
    EXPECT_EQ(withoutDateAndName(dir() / "b.dxf", "b"), withoutDateAndName(dir() / "single.dxf", "single"));
    // A row that draws the centre line takes no sheet's cells.
    ASSERT_EQ(runCommand(with(kSpring, {"--name", "single"})).status, 0);
    EXPECT_EQ(test::readFile(dir() / "d.dxf"), test::readFile(dir() / "single.dxf"));
}

} // namespace
} // namespace quelix

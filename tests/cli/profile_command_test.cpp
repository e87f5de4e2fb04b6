// quelix-convert with a profile of rows: --profile, its usage errors, its --figures keys
// and its batch column.
#include "tests/cli/command_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using test::Outcome;

// The barrel: d 2, D 20, p 6, closed ends; a wider, looser middle.
const std::vector<std::string> kBarrel
    = {"--ends", "closed", "--wire", "2", "--diameter", "20", "--pitch", "6", "--profile", "3:6:20 2:9:24 3:6:20"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class ProfileCommand : public test::ConvertCommand { };

// By hand (G 78500 of SWP-B): ∫D³ = 3·20³ + 2·(20 + 24)(20² + 24²)/4 + 3·(24 + 20)(24² + 20²)/4
// = 24000 + 21472 + 32208 = 77680, k = G·d⁴/(8·∫D³) = 78500·16/621440 = 2.0211123 N/mm; the
// first row's gap 6 − 2 = 4 closes first, at F = 4·G·d⁴/(8·D³) = 4·1256000/64000 = 78.5 N;
// L0 = 18 + 15 + 22.5 + 2·2 + 2 = 61.5, so it touches at 61.5 − 78.5/2.0211123 = 22.66.
TEST_F(ProfileCommand, FiguresAddTheRowsAndTheFirstContact)
{
    const Outcome outcome = runCommand(with(kBarrel, {"--name", "barrel", "--figures"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("free_length=61.5\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("spring_rate=2.02111"), std::string::npos);
    EXPECT_NE(outcome.out.find("profile_rows=3\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("first_contact_load=78.5\n"), std::string::npos);
    EXPECT_NE(outcome.out.find("first_contact_height=22.65"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir() / "barrel.dxf"));

    const Outcome helix
        = runCommand({"--diameter", "10", "--pitch", "2", "--profile", "1:2:10 1:4:14", "--name", "h", "--figures"});
    ASSERT_EQ(helix.status, 0) << helix.err;
    EXPECT_NE(helix.out.find("profile_rows=2\n"), std::string::npos) << helix.out;
    EXPECT_NE(helix.out.find("total_height=5\n"), std::string::npos) << helix.out;
    EXPECT_EQ(helix.out.find("spring_rate"), std::string::npos);
}

TEST_F(ProfileCommand, TheRowsReplaceTheTurnsAndTheIncrements)
{
    for (const std::string option : {"--turns", "--pitch-increment", "--diameter-increment"}) {
        SCOPED_TRACE(option);
        const Outcome outcome = runCommand(with(kBarrel, {option, "1", "--name", "spring"}));
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find("--profile replaces " + option), std::string::npos) << outcome.err;
        EXPECT_FALSE(fs::exists(dir() / "spring.dxf"));
    }
    std::vector<std::string> touching = kBarrel;
    touching.back() = "3:6:20 2:2:20";
    const Outcome refused = runCommand(with(touching, {"--name", "spring"}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "プロファイルの2行目のピッチでは有効部のコイルが接触します。ピッチを大きくしてください。\n");
}

TEST_F(ProfileCommand, TheProfileColumnIsReadAsItsOption)
{
    test::writeFile(dir() / "rows.csv",
        "name,ends,wire,diameter,pitch,profile\n"
        "barrel,closed,2,20,6,3:6:20 2:9:24 3:6:20\n"
        "helix,,,10,2,1:2:10\n"
        "bad,closed,2,20,6,3:6:20 2:9\n");
    const Outcome outcome = runCommand({"--batch", "rows.csv"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "4行目: プロファイルの2行目を「巻数:ピッチ:平均径」の3つの数値にしてください。\n");
    const Outcome single = runCommand(with(kBarrel, {"--name", "single"}));
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(test::readFile(dir() / "barrel.dxf"), test::readFile(dir() / "single.dxf"));
    EXPECT_EQ(test::readFile(dir() / "helix.dxf"), test::referenceDrawing());
    EXPECT_FALSE(fs::exists(dir() / "bad.dxf"));
}

} // namespace
} // namespace quelix

#include "cli/convert_command.h"

#include "tests/support/conversion_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class ConvertCommand : public test::ConversionRun {
protected:
    static Outcome runCommand(std::vector<std::string> args)
    {
        args.insert(args.begin(), "quelix-convert");
        std::vector<const char*> argv;
        argv.reserve(args.size());
        for (const auto& arg : args)
            argv.push_back(arg.c_str());
        std::ostringstream out;
        std::ostringstream err;
        const int status = runConvertCommand(static_cast<int>(argv.size()), argv.data(), out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(ConvertCommand, WritesTheSameDrawingAsTheWindowWould)
{
    const Outcome outcome = runCommand({"--diameter", "10", "--pitch", "2", "--name", "helix"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "変換しました\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(test::readFile(dir() / "helix.dxf"), test::referenceDrawing());
}

TEST_F(ConvertCommand, PassesEveryOptionThrough)
{
    fs::create_directory(dir() / "out");
    const Outcome outcome = runCommand({"--diameter=-8", "--pitch", "-1.5", "--turns", "2.5", "--diameter-increment",
        "1", "--pitch-increment=0.5", "--left", "--directory", (dir() / "out").string(), "--name", "coil.txt"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    ConvertRequest request = workedExample();
    request.directory = (dir() / "out").string();
    request.fileName = "same";
    request.diameter = "-8";
    request.pitch = "-1.5";
    request.turns = "2.5";
    request.diameterIncrement = "1";
    request.pitchIncrement = "0.5";
    request.direction = WindingDirection::Left;
    ASSERT_TRUE(run(request));
    EXPECT_EQ(test::readFile(dir() / "out" / "coil.dxf"), test::readFile(dir() / "out" / "same.dxf"));
}

TEST_F(ConvertCommand, RefusalsGoToStandardErrorInOrderWithStatusOne)
{
    struct RefusalCase {
        std::vector<std::string> args;
        std::string err;
    };
    const RefusalCase cases[] = {
        {{}, "ファイル名を入力してください。\n直径を入力してください。\n"},
        {{"--diameter", "10", "--pitch", "2"}, "ファイル名を入力してください。\n"},
        {{"--name", "a", "--diameter", "10"}, "ピッチを入力してください。\n"},
        {{"--name", "a", "--diameter", "10", "--pitch", "1", "--turns", "1e999"}, "巻数の値が大きすぎます。\n"},
        {{"--name", "a", "--diameter", "10", "--pitch", "1", "--directory", (fs::path("missing") / "dir").string()},
            "フォルダが存在しないため、ファイル「missing/dir/a.dxf」に書き込めません。\n"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.err);
        const Outcome outcome = runCommand(c.args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST_F(ConvertCommand, UsageErrorsPrintTheUsageWithStatusTwo)
{
    const std::vector<std::string> cases[] = {
        {"--colour", "red"},
        {"--diameter"},
        {"--left", "--right"},
        {"stray"},
        {"--directory", ""},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        const Outcome outcome = runCommand(args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("Usage:"), std::string::npos) << outcome.err;
    }
    EXPECT_TRUE(namesIn(dir()) == std::set<std::string>{"PreData.txt"});
}

TEST_F(ConvertCommand, HelpAndVersion)
{
    const Outcome help = runCommand({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--diameter", "--pitch", "--turns", "--diameter-increment", "--pitch-increment",
             "--left", "--right", "--directory", "--name"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const Outcome version = runCommand({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("quelix-convert ", 0), 0u) << version.out;
}

TEST_F(ConvertCommand, RunsAsARealProcess)
{
    const std::string command
        = std::string("'") + QUELIX_CONVERT_EXECUTABLE + "' --diameter 10 --pitch 2 --name helix 2>stderr.txt";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
        out.push_back(static_cast<char>(c));
    const int status = ::pclose(pipe);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(out, "変換しました\n");
    EXPECT_EQ(test::readFile(dir() / "stderr.txt"), "");
    EXPECT_EQ(test::readFile(dir() / "helix.dxf"), test::referenceDrawing());
}

} // namespace
} // namespace quelix

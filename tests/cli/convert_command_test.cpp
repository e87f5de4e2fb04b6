#include "cli/convert_command.h"

#include "tests/cli/command_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/mounts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;

using test::ConvertCommand;
using test::Outcome;

TEST_F(ConvertCommand, WritesTheSameDrawingAsTheWindowWould)
{
    const Outcome outcome = runCommand({"--diameter", "10", "--pitch", "2", "--name", "helix"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, written("helix.dxf"));
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(test::readFile(dir() / "helix.dxf"), test::referenceDrawing());
}

TEST_F(ConvertCommand, PassesEveryOptionThrough)
{
    fs::create_directory(dir() / "out");
    const Outcome outcome = runCommand({"--diameter=-8", "--pitch", "-1.5", "--turns", "2.5", "--diameter-increment",
        "1", "--pitch-increment=0.5", "--left", "--directory", (dir() / "out").string(), "--name", "coil.txt"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    ConvertRequest request = helixD10P2();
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
        {{"--name", "a", "--diameter", "10", "--pitch", "1", "--directory", "/dev/null"},
            "書き込み先がフォルダではないため、ファイル「/dev/null/a.dxf」に書き込めません。\n"},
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

TEST_F(ConvertCommand, EachUsageErrorSaysWhatIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"--diam", "10", "--pitch", "2"}, "--diam is not an option of quelix-convert (did you mean --diameter?)"},
        {{"--colour=red"}, "--colour is not an option of quelix-convert"},
        {{"--diameter", "10", "2"}, "unexpected argument \"2\": every value follows its option, as in --name 2"},
        {{"--batch", "", "--name", "a"},
            "--batch: the batch table must be named: --batch FILE.csv, or --batch - for standard input"},
        {{"--batch=", "--name", "a"},
            "--batch: the batch table must be named: --batch FILE.csv, or --batch - for standard input"},
        {{"--template", "", "--name", "a"}, "--template: the template must be named: --template PATH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const Outcome outcome = runCommand(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), "quelix-convert: " + c.firstLine);
    }
    EXPECT_EQ(namesIn(dir()), std::set<std::string>{"PreData.txt"});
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

TEST_F(ConvertCommand, OptionSlipsAreReadAsTheUserMeantThem)
{
    struct SlipCase {
        std::string name;
        std::vector<std::string> args;
        std::vector<std::string> sameAs; // writes what these arguments write; empty when refused
        int status;
    };
    const std::vector<std::string> d10p2 = {"--diameter", "10", "--pitch", "2"};
    const auto with = [&d10p2](std::vector<std::string> more) {
        more.insert(more.begin(), d10p2.begin(), d10p2.end());
        return more;
    };
    const SlipCase cases[] = {
        {"an empty increment written with =", with({"--pitch-increment=", "--name", "slip"}),
            with({"--pitch-increment", "", "--name", "same"}), 0},
        {"an empty diameter written with =", {"--diameter=", "--pitch", "2", "--name", "slip"}, {}, 1},
        {"an empty name written with =", with({"--name="}), {}, 1},
        {"a negative number is a value", with({"--diameter-increment", "-1", "--name", "slip"}),
            with({"--diameter-increment=-1", "--name", "same"}), 0},
        {"a negative pitch is a value", {"--diameter", "10", "--pitch", "-2.5", "--name", "slip"},
            {"--diameter", "10", "--pitch=-2.5", "--name", "same"}, 0},
        {"a name missing before a flag", with({"--name", "--left"}), {}, 2},
        {"turns missing before a flag", with({"--turns", "--left", "--name", "slip"}), {}, 2},
        {"a name missing before an option with =", with({"--name", "--template=other.txt"}), {}, 2},
        {"a name missing before help", with({"--name", "--help"}), {}, 2},
        {"a directory missing before the name", with({"--directory", "--name", "slip"}), {}, 2},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = runCommand(c.args);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        if (c.status == 2) {
            EXPECT_EQ(outcome.err.rfind("quelix-convert: ", 0), 0u) << outcome.err;
            EXPECT_NE(outcome.err.find("needs a value"), std::string::npos) << outcome.err;
        }
        if (c.status == 1) {
            EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one refusal, on one line: " << outcome.err;
        }
        if (!c.sameAs.empty()) {
            ASSERT_EQ(runCommand(c.sameAs).status, 0);
            EXPECT_EQ(test::readFile(dir() / "slip.dxf"), test::readFile(dir() / "same.dxf"));
        }
        EXPECT_EQ(namesIn(dir()).count("--left.dxf"), 0u);
        fs::remove(dir() / "slip.dxf");
        fs::remove(dir() / "same.dxf");
    }
}

TEST_F(ConvertCommand, EveryMessageIsOneLineWhateverTheNameHolds)
{
    const Outcome refused
        = runCommand({"--diameter", "10", "--pitch", "2", "--directory", "missing", "--name", "two\nlines\r\tand\x1b"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(
        refused.err, "フォルダが存在しないため、ファイル「missing/two\\nlines\\r\\tand\\x1b.dxf」に書き込めません。\n");

    const Outcome writtenOutcome = runCommand({"--diameter", "10", "--pitch", "2", "--name", "a\nb"});
    EXPECT_EQ(writtenOutcome.status, 0);
    EXPECT_EQ(writtenOutcome.out, "変換しました\n" + (dir() / "a\\nb.dxf").string() + "\n");
    EXPECT_TRUE(fs::exists(dir() / "a\nb.dxf"));
}

TEST_F(ConvertCommand, TheWrittenPathShowsTheNameCutAtItsFirstPeriod)
{
    const Outcome outcome = runCommand({"--diameter", "10", "--pitch", "2", "--name", "spring_D9.5"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, written("spring_D9.dxf"));
}

TEST_F(ConvertCommand, ATemplateIsChosenAndLookedUpFromTheWorkingDirectory)
{
    fs::create_directories(dir() / "templates");
    fs::create_directories(dir() / "out");
    const std::string otherTemplate = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    test::writeFile(dir() / "templates" / "coil.dxf", otherTemplate);
    test::writeFile(dir() / "out" / "coil.dxf", "not the template");
    fs::remove(dir() / "PreData.txt");

    struct TemplateCase {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::string out = (dir() / "out").string();
    const TemplateCase cases[] = {
        {{"--template", "templates/coil.dxf", "--directory", out}, 0, ""},
        {{"--template", (dir() / "templates" / "coil.dxf").string(), "--directory", out}, 0, ""},
        // Relative to the working directory, never to the output directory.
        {{"--template", "coil.dxf", "--directory", out}, 1, "coil.dxfファイルが存在しません\n"},
        {{"--directory", out}, 1, "PreData.txtファイルが存在しません\n"},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {"--diameter", "10", "--pitch", "2", "--name", "helix"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = runCommand(args);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err, c.err);
        if (c.status == 0) {
            const std::string drawing = test::readFile(dir() / "out" / "helix.dxf");
            EXPECT_EQ(drawing.substr(0, otherTemplate.size()), otherTemplate);
            EXPECT_EQ(drawing.substr(otherTemplate.size()),
                test::referenceDrawing().substr(test::referenceDrawing().find("ENTITIES\r\n") + 10));
            fs::remove(dir() / "out" / "helix.dxf");
        }
        EXPECT_FALSE(fs::exists(dir() / "out" / "helix.dxf"));
    }
}

TEST_F(ConvertCommand, OutputDashWritesTheDrawingToStandardOutput)
{
    const Outcome written = runCommand({"--diameter", "10", "--pitch", "2", "--output", "-"});
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.out, test::referenceDrawing());
    EXPECT_EQ(written.err, "変換しました\n");
    EXPECT_EQ(namesIn(dir()), std::set<std::string>{"PreData.txt"});

    const Outcome refused = runCommand({"--diameter", "10", "--output", "-"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "ピッチを入力してください。\n");

    for (const auto& args : {std::vector<std::string>{"--output", "drawing.dxf"},
             std::vector<std::string>{"--output", "-", "--name", "helix"},
             std::vector<std::string>{"--output", "-", "--batch", "table.csv"}}) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(runCommand(args).status, 2);
    }
}

// A stream that takes bytes into its buffer and fails when they are to be sent on, as
// standard output does when its last bytes meet a full disk.
class FailingOnFlush final : public std::stringbuf {
protected:
    int sync() override { return -1; }
};

TEST_F(ConvertCommand, OutputDashIsDoneOnlyOnceStandardOutputTookTheLastByte)
{
    const std::vector<const char*> argv = {"quelix-convert", "--diameter", "10", "--pitch", "2", "--output", "-"};
    const std::string cannotWrite = "図面を出力先に書き込めません。\n";
    {
        SCOPED_TRACE("the last bytes cannot be sent");
        FailingOnFlush buffer;
        std::ostream out(&buffer);
        std::istringstream in;
        std::ostringstream err;
        EXPECT_EQ(runConvertCommand(static_cast<int>(argv.size()), argv.data(), Console{in, out, err, false, {}}), 1);
        EXPECT_EQ(err.str(), cannotWrite);
    }
    {
        SCOPED_TRACE("closing reports a failure");
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        int closed = 0;
        const std::function<bool()> close = [&closed] { return ++closed == 0; };
        EXPECT_EQ(
            runConvertCommand(static_cast<int>(argv.size()), argv.data(), Console{in, out, err, false, close}), 1);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(out.str(), test::referenceDrawing());
        EXPECT_EQ(err.str(), cannotWrite);
    }
}

// How quelix-convert, run as a process in `directory` with its standard error in
// stderr.txt there, ended.
struct ProcessEnd {
    int status = -1; // the exit status, or -1 when a signal ended it
    int signal = 0;
    std::string err;
};

ProcessEnd runProcess(
    const fs::path& directory, const std::vector<const char*>& args, const std::function<void()>& prepare)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open((directory / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0 || ::chdir(directory.c_str()) != 0)
            ::_exit(100);
        static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
        static_cast<void>(std::signal(SIGXFSZ, SIG_DFL));
        prepare();
        std::vector<const char*> argv{"quelix-convert"};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(nullptr);
        ::execv(QUELIX_CONVERT_EXECUTABLE, const_cast<char* const*>(argv.data()));
        ::_exit(101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProcessEnd end;
    if (WIFEXITED(status))
        end.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    end.err = test::readFile(directory / "stderr.txt");
    return end;
}

// Makes `fd` the process's standard output.
void outputTo(int fd)
{
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
        ::_exit(102);
}

TEST_F(ConvertCommand, OutputDashThatCannotBeWrittenIsReportedWithStatusOne)
{
    const std::vector<const char*> args = {"--diameter", "10", "--pitch", "2", "--output", "-"};
    const std::string cannotWrite = "図面を出力先に書き込めません。\n";
    const struct {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"/dev/full", [] { outputTo(::open("/dev/full", O_WRONLY)); }},
        {"closed (>&-)", [] { ::close(STDOUT_FILENO); }},
        {"open for reading only", [] { outputTo(::open("PreData.txt", O_RDONLY)); }},
        {"a pipe whose reader is gone, SIGPIPE ignored",
            [] {
                int pipeEnds[2];
                if (::pipe(pipeEnds) != 0)
                    ::_exit(103);
                ::close(pipeEnds[0]);
                outputTo(pipeEnds[1]);
                static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
            }},
    };
    for (const auto& [what, prepare] : cases) {
        SCOPED_TRACE(what);
        const ProcessEnd end = runProcess(dir(), args, prepare);
        EXPECT_EQ(end.status, 1);
        EXPECT_EQ(end.err, cannotWrite);
        EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "stderr.txt"}));
    }

    // With SIGPIPE at its default, as from a shell, the signal ends it before it could
    // say anything, as it ends any program in a pipe whose reader is gone.
    const ProcessEnd piped = runProcess(dir(), args, [] {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            ::_exit(103);
        ::close(pipeEnds[0]);
        outputTo(pipeEnds[1]);
    });
    EXPECT_EQ(piped.signal, SIGPIPE);
    EXPECT_EQ(piped.err, "");
}

TEST_F(ConvertCommand, OutputDashOntoAFullDiskIsReportedWithStatusOne)
{
    // The disk takes the first 8 KiB of the drawing; the rest waits in the buffer of
    // standard output until it is flushed.
    const fs::path disk = dir() / "small-disk";
    const test::ScopedTmpfs mount(disk, 0, "size=8k");
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const fs::path drawing = disk / "helix.dxf";
    const ProcessEnd end = runProcess(dir(), {"--diameter", "10", "--pitch", "2", "--output", "-"},
        [&drawing] { outputTo(::open(drawing.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)); });
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.err, "図面を出力先に書き込めません。\n");
}

TEST_F(ConvertCommand, AFileSizeLimitIsAWriteFailureWithItsReason)
{
    const auto limitTo64KiB = [] {
        const rlimit size{rlim_t{64} * 1024, rlim_t{64} * 1024};
        ::setrlimit(RLIMIT_FSIZE, &size);
    };
    const ProcessEnd toFile
        = runProcess(dir(), {"--diameter", "10", "--pitch", "2", "--turns", "100", "--name", "helix"}, limitTo64KiB);
    EXPECT_EQ(toFile.status, 1);
    EXPECT_EQ(toFile.err,
        "このプロセスかファイルシステムで書けるファイルの大きさを超えるため、ファイル「"
            + (dir() / "helix.dxf").string() + "」に書き込めません。\n");
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "stderr.txt"}));

    const fs::path drawing = dir() / "out.dxf";
    const ProcessEnd toOutput
        = runProcess(dir(), {"--diameter", "10", "--pitch", "2", "--turns", "100", "--output", "-"}, [&] {
              limitTo64KiB();
              outputTo(::open(drawing.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
          });
    EXPECT_EQ(toOutput.status, 1);
    EXPECT_EQ(toOutput.err, "図面を出力先に書き込めません。\n");
}

// A stream that takes `limit` bytes and then fails, as standard output on a full disk does.
class FailingStreamBuffer final : public std::streambuf {
public:
    explicit FailingStreamBuffer(std::size_t limit)
        : limit_(limit)
    {
    }
    std::string taken;

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        const std::size_t kept = std::min(static_cast<std::size_t>(count), limit_ - taken.size());
        taken.append(bytes, kept);
        return static_cast<std::streamsize>(kept);
    }

private:
    std::size_t limit_;
};

TEST_F(ConvertCommand, AnOutputThatStopsTakingTheDrawingIsARefusal)
{
    const std::string args[] = {"quelix-convert", "--diameter", "10", "--pitch", "2", "--output", "-"};
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    for (const std::size_t limit : {std::size_t{0}, std::size_t{100}, test::referenceDrawing().size() - 1}) {
        SCOPED_TRACE(limit);
        std::istringstream in;
        FailingStreamBuffer buffer(limit);
        std::ostream out(&buffer);
        std::ostringstream err;
        EXPECT_EQ(runConvertCommand(static_cast<int>(argv.size()), argv.data(), Console{in, out, err}), 1);
        EXPECT_EQ(err.str(), "図面を出力先に書き込めません。\n");
        EXPECT_EQ(buffer.taken, test::referenceDrawing().substr(0, limit));
    }
}

TEST_F(ConvertCommand, HelpStatesTheExitCodesTheNameRuleAndTheTemplate)
{
    const Outcome help = runCommand({"--help"});
    for (const char* text : {"--template", "--batch", "--output", "Exit status: 0", "1 when the run", "2 for a usage",
             "cut at its first \".\"", "spring_D9.dxf", "current working directory", "the second the path"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

TEST_F(ConvertCommand, RunsAsARealProcess)
{
    const std::string command
        = std::string("'") + QUELIX_CONVERT_EXECUTABLE + "' --diameter 10 --pitch 2 --name helix 2>stderr.txt";
    const test::ShellRun run = test::runShell(command);
    ASSERT_TRUE(run.started);
    const std::string& out = run.out;
    const int status = run.status;

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(out, written("helix.dxf"));
    EXPECT_EQ(test::readFile(dir() / "stderr.txt"), "");
    EXPECT_EQ(test::readFile(dir() / "helix.dxf"), test::referenceDrawing());
}

} // namespace
} // namespace quelix

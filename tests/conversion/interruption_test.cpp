// A signal during a run removes the temporary file of the drawing being written, and the
// process ends as the signal would have: in a process of our own that stops half-way
// through a drawing, and in quelix-convert killed while it writes the largest drawing.
#include "conversion/interruption.h"
#include "conversion/replacement_file.h"

#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace quelix {
namespace {

namespace fs = std::filesystem;

const std::pair<int, const char*> kSignals[]
    = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};

std::set<std::string> namesIn(const fs::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

bool holdsAHiddenFile(const fs::path& directory)
{
    for (const std::string& name : namesIn(directory)) {
        if (name.front() == '.')
            return true;
    }
    return false;
}

// What a child needs before it starts: the four signals at their defaults, as from a
// terminal (a shell's background job ignores SIGINT and SIGQUIT), and no core file.
void startLikeFromATerminal()
{
    for (const auto& [signalNumber, name] : kSignals)
        static_cast<void>(std::signal(signalNumber, SIG_DFL));
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
}

// The signal that ended `child`, or 0 when it exited by itself.
int endingSignal(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// A child that writes half a drawing into `target` and waits there for a signal; tells
// through `ready` once its temporary file exists.
[[noreturn]] void writeHalfADrawingAndWait(const fs::path& target, int ready, int ignoredSignal)
{
    startLikeFromATerminal();
    if (ignoredSignal != 0)
        static_cast<void>(std::signal(ignoredSignal, SIG_IGN));
    removeTemporariesWhenInterrupted();
    const auto file = makeReplacementFile(target.string());
    if (!file->open() || !file->write("  0\r\nSECTION\r\n"))
        ::_exit(2);
    const char byte = 'r';
    if (::write(ready, &byte, 1) != 1)
        ::_exit(3);
    for (;;)
        ::pause();
}

TEST(Interruption, ASignalRemovesTheTemporaryFileAndEndsTheProcess)
{
    for (const auto& [signalNumber, name] : kSignals) {
        SCOPED_TRACE(name);
        const test::TempDir dir;
        test::writeFile(dir.path() / "helix.dxf", "an older drawing");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            writeHalfADrawingAndWait(dir.path() / "helix.dxf", ready[1], 0);
        ::close(ready[1]);
        char byte = 0;
        const bool childReady = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        EXPECT_TRUE(childReady);
        EXPECT_TRUE(holdsAHiddenFile(dir.path())) << "the half-written drawing has no temporary file";

        ::kill(child, signalNumber);
        EXPECT_EQ(endingSignal(child), signalNumber);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"helix.dxf"});
        EXPECT_EQ(test::readFile(dir.path() / "helix.dxf"), "an older drawing");
    }
}

TEST(Interruption, ASignalIgnoredFromTheStartStaysIgnored)
{
    // nohup starts a program with SIGHUP ignored; the program must not end on it.
    const test::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        writeHalfADrawingAndWait(dir.path() / "helix.dxf", ready[1], SIGHUP);
    ::close(ready[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    ::kill(child, SIGHUP);
    ::kill(child, SIGTERM); // delivered after SIGHUP, which had to leave the child alive
    EXPECT_EQ(endingSignal(child), SIGTERM);
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST(Interruption, QuelixConvertKilledWhileWritingLeavesNothingBehind)
{
    for (const auto& [signalNumber, name] : {kSignals[0], kSignals[1]}) {
        SCOPED_TRACE(name);
        const test::TempDir dir;
        test::writeFile(dir.path() / "PreData.txt", test::shippedTemplate());
        // A run may end before its temporary file was seen; then it is simply run again.
        bool caught = false;
        for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
            fs::remove(dir.path() / "helix.dxf");
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                startLikeFromATerminal();
                if (::chdir(dir.path().c_str()) != 0)
                    ::_exit(2);
                ::execl(QUELIX_CONVERT_EXECUTABLE, "quelix-convert", "--diameter", "10", "--pitch", "2", "--turns",
                    "10000", "--name", "helix", static_cast<char*>(nullptr));
                ::_exit(3);
            }
            int status = 0;
            pid_t ended = 0;
            while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && !holdsAHiddenFile(dir.path()))
                ::usleep(100);
            if (ended == child)
                continue; // finished before it could be caught
            caught = true;
            ::kill(child, signalNumber);
            EXPECT_EQ(endingSignal(child), signalNumber);
            EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"PreData.txt"});
        }
        EXPECT_TRUE(caught) << "no run of quelix-convert was caught while writing";
    }
}

} // namespace
} // namespace quelix

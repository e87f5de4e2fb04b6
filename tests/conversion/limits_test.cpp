// Runs under the process's limits, in a child process each: a file size limit (ulimit -f)
// and an address space limit (ulimit -v). The run is refused with its reason, the process
// lives on, and no temporary file is left.
#include "conversion/convert.h"

#include "tests/support/conversion_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPreviousDrawing = "  0\r\nSECTION\r\n(an earlier drawing)\r\n";
constexpr std::string_view kOutOfMemory = "メモリが足りないため、変換できません。";

// What a run in a child process told, and how the child ended.
struct ChildRun {
    bool exited = false; // false: ended by a signal
    bool written = false;
    std::vector<std::string> messages;
};

class Limits : public test::ConversionRun {
protected:
    // Runs `request` in a child process after `limit` there; the child reports through a pipe.
    template <typename Limit> static ChildRun runInChild(const ConvertRequest& request, Limit limit)
    {
        int report[2];
        EXPECT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            limit();
            const ConvertResult result = convert(request);
            std::string text(result.written ? "1" : "0");
            for (const Message& message : result.messages)
                text.append("\n").append(message.text);
            const bool sent = ::write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ::_exit(sent ? 0 : 1);
        }
        ::close(report[1]);
        std::string text;
        char chunk[4096];
        for (ssize_t got = 0; (got = ::read(report[0], chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(got));
        ::close(report[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);

        ChildRun run;
        run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.written = text.starts_with("1");
        for (std::size_t start = text.find('\n'); start != std::string::npos;) {
            const std::size_t end = text.find('\n', start + 1);
            run.messages.push_back(text.substr(start + 1, end == std::string::npos ? end : end - start - 1));
            start = end;
        }
        return run;
    }

    // The drawing, 800 KB, replaces an older one in the working directory.
    ConvertRequest largeDrawing() const
    {
        test::writeFile(dir() / "helix.dxf", kPreviousDrawing);
        ConvertRequest request = helixD10P2();
        request.turns = "100";
        return request;
    }
};

TEST_F(Limits, AFileBeyondTheSizeLimitIsRefusedWithItsReason)
{
    const ConvertRequest request = largeDrawing();
    const ChildRun run = runInChild(request, [] {
        // As from a shell: the signal that ends a process writing past its limit is on.
        static_cast<void>(std::signal(SIGXFSZ, SIG_DFL));
        const rlimit size{rlim_t{64} * 1024, rlim_t{64} * 1024};
        ::setrlimit(RLIMIT_FSIZE, &size);
    });
    EXPECT_TRUE(run.exited) << "the process ended on the file size limit";
    EXPECT_FALSE(run.written);
    EXPECT_EQ(run.messages,
        std::vector<std::string>{"このプロセスかファイルシステムで書けるファイルの大きさを超えるため、ファイル「"
            + (dir() / "helix.dxf").string() + "」に書き込めません。"});
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "helix.dxf"}));
    EXPECT_EQ(test::readFile(dir() / "helix.dxf"), kPreviousDrawing);
}

// Grows the stack by `bytes` while there is room: a stack that cannot grow ends the
// process (SIGSEGV), which no program can report.
[[gnu::noinline]] void growStack(std::size_t bytes)
{
    constexpr std::size_t kSize = std::size_t{1} << 20;
    volatile char used[kSize];
    for (std::size_t at = 0; at < std::min(bytes, kSize); at += 4096)
        used[at] = 1;
    static_cast<void>(used[0]);
}

// Leaves the process `room` bytes of address space to take: the limit is set a little
// above what it uses, and all but `room` of that is taken, in mappings never given back.
void leaveRoom(std::size_t room)
{
    growStack(std::size_t{1} << 20);
    constexpr std::size_t kHeadroom = std::size_t{64} << 20;
    constexpr std::size_t kChunk = std::size_t{64} << 10;
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages * static_cast<unsigned long>(::sysconf(_SC_PAGESIZE)) + kHeadroom);
    const rlimit space{limit, limit};
    ::setrlimit(RLIMIT_AS, &space);
    std::vector<void*> taken;
    taken.reserve(kHeadroom / kChunk + 16);
    for (;;) {
        void* chunk = ::mmap(nullptr, kChunk, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (chunk == MAP_FAILED)
            break;
        taken.push_back(chunk);
    }
    // The room the heap has kept free is taken too, so that the run finds only `room`;
    // the blocks stay reachable until the child ends.
    static void* heldByTheHeap = nullptr;
    while (void* block = std::malloc(256)) {
        *static_cast<void**>(block) = heldByTheHeap;
        heldByTheHeap = block;
    }
    for (std::size_t given = 0; given < room && !taken.empty(); given += kChunk) {
        ::munmap(taken.back(), kChunk);
        taken.pop_back();
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST_F(Limits, RunningOutOfMemoryIsRefusedAndLeavesNothingBehind)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer ends a process that runs out of memory instead of throwing std::bad_alloc";
    // From no room to spare to room enough: wherever the memory runs out, the run is
    // refused with its message or completes; the process never ends on it.
    ConvertRequest request = largeDrawing();
    request.turns = "1000";
    bool refused = false;
    bool written = false;
    for (const std::size_t room : {0UL, 64UL, 256UL, 1024UL, 4096UL, 16384UL, 49152UL}) {
        SCOPED_TRACE(std::to_string(room) + " KiB to spare");
        test::writeFile(dir() / "helix.dxf", kPreviousDrawing);
        const ChildRun run = runInChild(request, [room] { leaveRoom(room * 1024); });
        EXPECT_TRUE(run.exited) << "the process ended on the memory limit";
        EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "helix.dxf"}));
        if (run.written) {
            written = true;
            continue;
        }
        refused = true;
        EXPECT_EQ(run.messages, std::vector<std::string>{std::string(kOutOfMemory)});
        EXPECT_EQ(test::readFile(dir() / "helix.dxf"), kPreviousDrawing);
    }
    EXPECT_TRUE(refused) << "no limit was tight enough to make the run fail";
    EXPECT_TRUE(written) << "no limit was loose enough for the run";
}

} // namespace
} // namespace quelix

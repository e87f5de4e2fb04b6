#include "conversion/interruption.h"
#include "conversion/posix/live_temporaries.h"

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>

namespace quelix {
namespace posix {

// The temporary files that exist right now, for the signal handler to remove. A slot is
// filled before its file is made and emptied only once the file is gone or renamed, so
// the handler misses none; it reads a slot only while `live` says it is complete.
struct LiveTemporary {
    std::atomic<bool> taken{false};
    std::atomic<bool> live{false};
    int directory = -1;
    std::array<char, kLongestName + 1> name{};
};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads these flags");

namespace {
std::array<LiveTemporary, 8> liveTemporaries;
} // namespace

LiveTemporary* recordTemporary(int directory, const std::string& name)
{
    for (LiveTemporary& slot : liveTemporaries) {
        bool expected = false;
        if (slot.taken.compare_exchange_strong(expected, true)) {
            slot.directory = directory;
            const std::size_t length = std::min(name.size(), kLongestName);
            std::memcpy(slot.name.data(), name.data(), length);
            slot.name[length] = '\0';
            slot.live.store(true);
            return &slot;
        }
    }
    return nullptr;
}

void forgetTemporary(LiveTemporary*& slot)
{
    if (slot != nullptr) {
        slot->live.store(false);
        slot->taken.store(false);
        slot = nullptr;
    }
}

} // namespace posix

namespace {

extern "C" void removeTemporariesAndEnd(int signalNumber)
{
    // Only async-signal-safe calls from here on.
    for (const posix::LiveTemporary& slot : posix::liveTemporaries) {
        if (slot.live.load())
            static_cast<void>(::unlinkat(slot.directory, slot.name.data(), 0));
    }
    // The signal is blocked while its handler runs; it ends the process on return.
    static_cast<void>(std::signal(signalNumber, SIG_DFL));
    static_cast<void>(std::raise(signalNumber));
}

} // namespace

void removeTemporariesWhenInterrupted()
{
    constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    struct sigaction cleanup { };
    cleanup.sa_handler = removeTemporariesAndEnd;
    // One cleanup at a time: the others wait until the first has ended the process.
    sigemptyset(&cleanup.sa_mask);
    for (const int signalNumber : kSignals)
        sigaddset(&cleanup.sa_mask, signalNumber);
    for (const int signalNumber : kSignals) {
        struct sigaction current { };
        if (::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            static_cast<void>(::sigaction(signalNumber, &cleanup, nullptr));
    }
}

} // namespace quelix

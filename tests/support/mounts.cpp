#include "tests/support/mounts.h"

#include <sys/mount.h>
#include <unistd.h>

namespace quelix::test {

ScopedTmpfs::ScopedTmpfs(const std::filesystem::path& at, unsigned long flags, const char* options)
    : at_(at)
{
    std::filesystem::create_directories(at_);
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", at_.c_str(), "tmpfs", flags, options) == 0;
}

ScopedTmpfs::~ScopedTmpfs()
{
    // A file still open on it would keep it busy; detached, it goes once that closes.
    if (mounted_ && ::umount2(at_.c_str(), 0) != 0)
        static_cast<void>(::umount2(at_.c_str(), MNT_DETACH));
}

ScopedBindMount::ScopedBindMount(const std::filesystem::path& file, const std::filesystem::path& onto)
    : onto_(onto)
{
    mounted_ = ::geteuid() == 0 && ::mount(file.c_str(), onto_.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

ScopedBindMount::~ScopedBindMount()
{
    if (mounted_ && ::umount2(onto_.c_str(), 0) != 0)
        static_cast<void>(::umount2(onto_.c_str(), MNT_DETACH));
}

} // namespace quelix::test

#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelix::test {
namespace {

std::mutex madeMutex;
std::vector<std::filesystem::path>& made()
{
    static std::vector<std::filesystem::path> directories;
    return directories;
}

} // namespace

std::vector<std::filesystem::path> temporaryDirectoriesMade()
{
    const std::lock_guard lock(madeMutex);
    return made();
}

TempDir::TempDir()
{
#ifdef _WIN32
    // No mkdtemp: take the first free random name.
    std::random_device random;
    for (int attempt = 0; path_.empty() && attempt < 100; ++attempt) {
        const std::filesystem::path candidate
            = std::filesystem::temp_directory_path() / ("quelix-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate))
            path_ = candidate;
    }
    if (path_.empty())
        throw std::runtime_error("cannot create a temporary directory");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "quelix-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    path_ = buffer.data();
#endif
    const std::lock_guard lock(madeMutex);
    made().push_back(path_);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Tests may leave directories without write permission behind; open them up first.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        if (entry.is_directory(ignored))
            std::filesystem::permissions(
                entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

#ifndef _WIN32
// Mounts and users are Linux's; the Windows tests have their own ways to fail a write.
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

OrdinaryUser::OrdinaryUser()
    : wasRoot_(::geteuid() == 0)
{
    // The group first: once the user is no longer root, it may not change its group.
    switched_ = wasRoot_ && ::setegid(kId) == 0 && ::seteuid(kId) == 0;
}

OrdinaryUser::~OrdinaryUser()
{
    if (wasRoot_) {
        static_cast<void>(::seteuid(0));
        static_cast<void>(::setegid(0));
    }
}
#endif

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::filesystem::path& directory)
    : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(directory);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string shippedTemplate()
{
    return readFile(QUELIX_SHIPPED_TEMPLATE);
}

std::string referenceDrawing()
{
    return readFile(std::string(QUELIX_FIXTURE_DIR) + "/helix-d10-p2.dxf");
}

std::string leftHandedReferenceDrawing()
{
    return readFile(std::string(QUELIX_FIXTURE_DIR) + "/helix-d10-p2-left.dxf");
}

} // namespace quelix::test

#include "tests/support/temp_dir.h"

#include <cstdlib>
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

} // namespace quelix::test

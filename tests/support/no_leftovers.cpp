// Linked into every GoogleTest program: after the last test, every temporary directory
// that the program made must be gone, with nothing mounted on it, however its tests
// ended.
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quelix::test {
namespace {

bool mountedUnder(const std::filesystem::path& directory)
{
    std::ifstream mounts("/proc/self/mounts");
    const std::string prefix = directory.string() + "/";
    for (std::string device, mountPoint, rest; mounts >> device >> mountPoint && std::getline(mounts, rest);) {
        if (mountPoint == directory.string() || mountPoint.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

class NoLeftovers : public ::testing::Environment {
public:
    void TearDown() override
    {
        for (const auto& directory : temporaryDirectoriesMade()) {
            std::error_code ignored;
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(directory, ignored)))
                << directory << " was left behind";
            EXPECT_FALSE(mountedUnder(directory)) << "a file system is still mounted in " << directory;
        }
    }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new NoLeftovers);

} // namespace
} // namespace quelix::test

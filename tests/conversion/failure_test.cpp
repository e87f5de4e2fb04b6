// Failures of the file system: each one is reported, naming the file, and leaves
// every file as it was before the run.
#include "conversion/convert.h"

#include "tests/support/conversion_run.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

constexpr std::string_view kPreviousDrawing = "  0\r\nSECTION\r\n(an earlier drawing)\r\n";

class Failure : public test::ConversionRun {
protected:
    // Runs the worked example into `directory`, where helix.dxf may hold an earlier
    // drawing; expects the run to fail with `message` and to change nothing there.
    void expectRefusedWithoutLoss(const fs::path& directory, const std::string& message)
    {
        const auto before = namesIn(directory);
        const bool hadDrawing = fs::is_regular_file(directory / "helix.dxf");
        ConvertRequest request = workedExample();
        request.directory = directory.string();

        EXPECT_FALSE(run(request));
        EXPECT_EQ(messages, Messages{message});
        EXPECT_EQ(namesIn(directory), before) << "a file was added or removed";
        if (hadDrawing) {
            EXPECT_EQ(test::readFile(directory / "helix.dxf"), kPreviousDrawing);
        }
    }

    static std::string target(const fs::path& directory) { return (directory / "helix.dxf").string(); }

    // Lets the ordinary user of test::OrdinaryUser reach the template in the working
    // directory, and gives it `folder` of its own when root made it.
    void openTo(const fs::path& folder)
    {
        fs::permissions(dir(), fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(dir() / "PreData.txt", fs::perms::others_read, fs::perm_options::add);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(folder.c_str(), test::OrdinaryUser::kId, test::OrdinaryUser::kId), 0);
        }
    }
};

TEST_F(Failure, AMissingDirectory)
{
    const fs::path missing = dir() / "missing";
    ConvertRequest request = workedExample();
    request.directory = missing.string();
    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages, Messages{"フォルダが存在しないため、ファイル「" + target(missing) + "」に書き込めません。"});
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(Failure, ADirectoryOfTheSameName)
{
    fs::create_directory(dir() / "helix.dxf");
    expectRefusedWithoutLoss(
        dir(), "同じ名前のフォルダがあるため、ファイル「" + target(dir()) + "」に書き込めません。");
    EXPECT_TRUE(fs::is_directory(dir() / "helix.dxf"));
}

TEST_F(Failure, NoPermissionToWriteTheDirectory)
{
    const fs::path locked = dir() / "locked";
    fs::create_directory(locked);
    test::writeFile(locked / "helix.dxf", kPreviousDrawing);
    fs::permissions(locked,
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(dir() / "PreData.txt", fs::perms::others_read, fs::perm_options::add);

    // Root may write anywhere; run as an ordinary user for this test, then come back.
    const test::OrdinaryUser user;
    if (!user.active())
        GTEST_SKIP() << "cannot run as an ordinary user";
    expectRefusedWithoutLoss(locked, "書き込む権限がないため、ファイル「" + target(locked) + "」に書き込めません。");
}

TEST_F(Failure, AReadOnlyFileIsNotReplaced)
{
    // The user owns the folder and could rename a new file over the old one; only the
    // file's own missing write permission stands in the way.
    const fs::path own = dir() / "own";
    fs::create_directory(own);
    test::writeFile(own / "helix.dxf", kPreviousDrawing);
    openTo(own);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((own / "helix.dxf").c_str(), test::OrdinaryUser::kId, test::OrdinaryUser::kId), 0);
    }
    fs::permissions(own / "helix.dxf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const test::OrdinaryUser user;
    if (!user.active())
        GTEST_SKIP() << "cannot run as an ordinary user";
    expectRefusedWithoutLoss(own, "書き込む権限がないため、ファイル「" + target(own) + "」に書き込めません。");
}

TEST_F(Failure, AFullDisk)
{
    const fs::path disk = dir() / "small-disk";
    const test::ScopedTmpfs mount(disk, 0, "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    test::writeFile(disk / "helix.dxf", kPreviousDrawing);

    ConvertRequest request = workedExample();
    request.turns = "100"; // about 800 KB, far more than the disk holds
    request.directory = disk.string();
    EXPECT_FALSE(run(request));
    EXPECT_EQ(
        messages, Messages{"ディスクの空き容量が足りないため、ファイル「" + target(disk) + "」に書き込めません。"});
    EXPECT_EQ(namesIn(disk), std::set<std::string>{"helix.dxf"});
    EXPECT_EQ(test::readFile(disk / "helix.dxf"), kPreviousDrawing);
}

TEST_F(Failure, AReadOnlyDisk)
{
    const fs::path disk = dir() / "read-only-disk";
    const test::ScopedTmpfs mount(disk, MS_RDONLY, "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    expectRefusedWithoutLoss(disk, "読み取り専用のドライブのため、ファイル「" + target(disk) + "」に書き込めません。");
}

TEST_F(Failure, ATemplateThatOpensButCannotBeRead)
{
    fs::remove(dir() / "PreData.txt");
    fs::create_directory(dir() / "PreData.txt");
    test::writeFile(dir() / "helix.dxf", kPreviousDrawing);
    expectRefusedWithoutLoss(dir(), "PreData.txtファイルを読み込めません。");
}

} // namespace
} // namespace quelix

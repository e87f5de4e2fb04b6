// Failures of the file system: each one is reported, naming the file, and leaves
// every file as it was before the run.
#include "conversion/convert.h"
#include "conversion/replacement_file.h"

#include "tests/support/conversion_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/mounts.h"
#include "tests/support/ordinary_user.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

constexpr std::string_view kPreviousDrawing = "  0\r\nSECTION\r\n(an earlier drawing)\r\n";

class Failure : public test::ConversionRun {
protected:
    // Runs the D 10, P 2 helix into `directory`, where helix.dxf may hold an earlier
    // drawing; expects the run to fail with `message` and to change nothing there.
    void expectRefusedWithoutLoss(const fs::path& directory, const std::string& message)
    {
        const auto before = namesIn(directory);
        std::error_code loop;
        const bool hadDrawing = fs::is_regular_file(directory / "helix.dxf", loop);
        ConvertRequest request = helixD10P2();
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
    ConvertRequest request = helixD10P2();
    request.directory = missing.string();
    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages, Messages{"フォルダが存在しないため、ファイル「" + target(missing) + "」に書き込めません。"});
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(Failure, AFileAFifoOrADeviceWhereTheFolderShouldBe)
{
    test::writeFile(dir() / "plain", "text\n");
    ASSERT_EQ(::mkfifo((dir() / "fifo").c_str(), 0600), 0);
    for (const fs::path& folder : {dir() / "plain", dir() / "fifo", fs::path("/dev/null")}) {
        SCOPED_TRACE(folder.string());
        ConvertRequest request = helixD10P2();
        request.directory = folder.string();
        EXPECT_FALSE(run(request));
        EXPECT_EQ(messages,
            Messages{"書き込み先がフォルダではないため、ファイル「" + target(folder) + "」に書き込めません。"});
    }
    EXPECT_EQ(test::readFile(dir() / "plain"), "text\n");
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "plain", "fifo"}));
}

TEST_F(Failure, ANameOrATemplateHoldingANul)
{
    // The name would end at the NUL for the system: Makefile would be replaced.
    test::writeFile(dir() / "Makefile", "all:\n");
    ConvertRequest request = helixD10P2();
    request.fileName = std::string("Makefile\0", 9);
    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages,
        Messages{"ファイル「" + (dir() / "Makefile").string() + std::string("\0", 1) + ".dxf」に書き込めません。"});
    EXPECT_EQ(test::readFile(dir() / "Makefile"), "all:\n");

    request = helixD10P2();
    request.templatePath = std::string("./PreData.txt\0.old", 18);
    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages, Messages{"PreData.txtファイルを読み込めません。"});
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "Makefile"}));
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

TEST_F(Failure, AReadOnlyFileIsNotReplacedEvenByRoot)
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
    const std::string message = "書き込む権限がないため、ファイル「" + target(own) + "」に書き込めません。";

    if (::geteuid() == 0) {
        SCOPED_TRACE("as root, who may write any file");
        expectRefusedWithoutLoss(own, message);
    }
    const test::OrdinaryUser user;
    if (!user.active())
        GTEST_SKIP() << "cannot run as an ordinary user";
    SCOPED_TRACE("as an ordinary user");
    expectRefusedWithoutLoss(own, message);
}

TEST_F(Failure, ANameTooLongIsRefusedBeforeAnythingIsWritten)
{
    // 255 bytes is the longest name; its temporary file must fit beside it, too.
    ConvertRequest request = helixD10P2();
    request.fileName = std::string(251, 'n');
    EXPECT_TRUE(run(request));
    EXPECT_TRUE(fs::exists(dir() / (request.fileName + ".dxf")));

    request.fileName = std::string(252, 'n');
    const std::string longTarget = (dir() / (request.fileName + ".dxf")).string();
    const auto before = namesIn(dir());
    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages, Messages{"ファイル名が長すぎるため、ファイル「" + longTarget + "」に書き込めません。"});
    EXPECT_EQ(namesIn(dir()), before);

    // On a disk far too small for the drawing, the name is what is reported: it was
    // checked before the first byte was written.
    const fs::path disk = dir() / "small-disk";
    const test::ScopedTmpfs mount(disk, 0, "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    request.directory = disk.string();
    request.turns = "100";
    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages,
        Messages{"ファイル名が長すぎるため、ファイル「" + (disk / (request.fileName + ".dxf")).string()
            + "」に書き込めません。"});
    EXPECT_TRUE(namesIn(disk).empty());
}

TEST_F(Failure, EachFailureGivesItsOwnReason)
{
    // A loop of links: the link stays as it was.
    fs::create_symlink("helix.dxf", dir() / "helix.dxf");
    expectRefusedWithoutLoss(
        dir(), "シンボリックリンクが循環しているため、ファイル「" + target(dir()) + "」に書き込めません。");
    EXPECT_EQ(fs::read_symlink(dir() / "helix.dxf"), "helix.dxf");
    fs::remove(dir() / "helix.dxf");
    fs::create_symlink("loop", dir() / "loop");
    ConvertRequest intoLoop = helixD10P2();
    intoLoop.directory = (dir() / "loop").string();
    EXPECT_FALSE(run(intoLoop));
    EXPECT_EQ(messages,
        Messages{"シンボリックリンクが循環しているため、ファイル「" + target(dir() / "loop") + "」に書き込めません。"});

    // A folder that exists but takes no new files has no reason a user could act on;
    // it is not a missing folder.
    ConvertRequest request = helixD10P2();
    request.directory = "/proc";
    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages, Messages{"ファイル「/proc/helix.dxf」に書き込めません。"});

    // A target in use as a mount point cannot be renamed over.
    const fs::path mounted = dir() / "mounted";
    fs::create_directory(mounted);
    test::writeFile(mounted / "helix.dxf", kPreviousDrawing);
    test::writeFile(dir() / "other.dxf", kPreviousDrawing);
    const test::ScopedBindMount bind(dir() / "other.dxf", mounted / "helix.dxf");
    if (!bind.mounted())
        GTEST_SKIP() << "mounting a file over another needs root";
    expectRefusedWithoutLoss(mounted, "ファイルが使用中のため、ファイル「" + target(mounted) + "」に書き込めません。");
}

TEST_F(Failure, AFullDisk)
{
    const fs::path disk = dir() / "small-disk";
    const test::ScopedTmpfs mount(disk, 0, "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    test::writeFile(disk / "helix.dxf", kPreviousDrawing);

    ConvertRequest request = helixD10P2();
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

TEST_F(Failure, ATemplateThatIsNoRegularFileIsRefusedAtOnce)
{
    // A fifo with a writer that has sent a whole template: a reader would take it, but a
    // fifo may as well never end, so it is refused, as is a device or a folder.
    int fifoWriter = -1;
    const std::pair<std::string, std::function<void(const fs::path&)>> cases[] = {
        {"a fifo",
            [&fifoWriter](const fs::path& path) {
                ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                fifoWriter = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                ASSERT_GE(fifoWriter, 0);
                const std::string bytes = test::shippedTemplate();
                ASSERT_EQ(::write(fifoWriter, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            }},
        {"a device", [](const fs::path& path) { fs::create_symlink("/dev/null", path); }},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }},
    };
    test::writeFile(dir() / "helix.dxf", kPreviousDrawing);
    for (const auto& [name, makeTemplate] : cases) {
        SCOPED_TRACE(name);
        fs::remove(dir() / "PreData.txt");
        makeTemplate(dir() / "PreData.txt");
        expectRefusedWithoutLoss(dir(), "PreData.txtファイルを読み込めません。");
        if (fifoWriter >= 0) {
            ::close(fifoWriter);
            fifoWriter = -1;
        }
    }
}

TEST_F(Failure, OnlyAMissingTemplateIsCalledMissing)
{
    test::writeFile(dir() / "helix.dxf", kPreviousDrawing);
    fs::remove(dir() / "PreData.txt");
    fs::create_symlink("PreData.txt", dir() / "PreData.txt");
    {
        SCOPED_TRACE("a loop of links");
        expectRefusedWithoutLoss(dir(), "PreData.txtファイルを読み込めません。");
    }

    fs::remove(dir() / "PreData.txt");
    test::writeFile(dir() / "PreData.txt", test::shippedTemplate());
    fs::permissions(dir() / "PreData.txt", fs::perms::none);
    fs::permissions(dir(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    const test::OrdinaryUser user;
    if (!user.active())
        GTEST_SKIP() << "cannot run as an ordinary user";
    SCOPED_TRACE("a template the user may not read");
    expectRefusedWithoutLoss(dir(), "PreData.txtファイルを読み込めません。");
}

TEST_F(Failure, ALinkAnotherUserPutInAStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of another user, and following them as root, need root";
    constexpr uid_t kNobody = test::OrdinaryUser::kId;
    const fs::path victim = dir() / "private" / "victim.conf";
    fs::create_directory(dir() / "private");
    const fs::path shared = dir() / "shared"; // as /tmp: sticky, anyone may write
    const fs::path open = dir() / "open"; // anyone may write, not sticky
    for (const fs::path& folder : {shared, open}) {
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::all | (folder == shared ? fs::perms::sticky_bit : fs::perms::none));
    }
    const auto linkOf = [](const fs::path& link, const fs::path& to, uid_t owner) {
        fs::create_symlink(to, link);
        ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
    };
    const std::string secret = "the private file\n";
    const struct {
        const char* what;
        uid_t linkOwner;
        uid_t folderOwner;
        fs::path folder;
        bool chained; // reached through a link of root's in this test's folder
        bool followed;
    } cases[] = {
        {"another user's link in a sticky folder", kNobody, 0, shared, false, false},
        {"reached through a link of root's", kNobody, 0, shared, true, false},
        {"root's own link", 0, 0, shared, false, true},
        {"the link of the sticky folder's owner", kNobody, kNobody, shared, false, true},
        {"another user's link in a folder that is not sticky", kNobody, 0, open, false, true},
    };
    for (const auto& [what, linkOwner, folderOwner, folder, chained, followed] : cases) {
        SCOPED_TRACE(what);
        test::writeFile(victim, secret);
        ASSERT_EQ(::chown(folder.c_str(), folderOwner, folderOwner), 0);
        const fs::path planted = folder / "report.dxf";
        linkOf(planted, victim, linkOwner);
        const fs::path written = chained ? dir() / "helix.dxf" : planted;
        if (chained)
            linkOf(written, planted, 0);

        ConvertRequest request = helixD10P2();
        request.directory = written.parent_path().string();
        request.fileName = written.stem().string();
        EXPECT_EQ(run(request), followed);
        if (followed) {
            EXPECT_EQ(test::readFile(victim), test::referenceDrawing());
        } else {
            EXPECT_EQ(messages,
                Messages{"誰でも書き込めるフォルダにある他のユーザーのシンボリックリンク「" + planted.string()
                    + "」はたどらないため、ファイル「" + written.string() + "」に書き込めません。"});
            EXPECT_EQ(test::readFile(victim), secret);
        }
        EXPECT_EQ(fs::read_symlink(planted), victim) << "the link was replaced";
        EXPECT_EQ(namesIn(victim.parent_path()), std::set<std::string>{"victim.conf"});
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"report.dxf"});
        fs::remove(planted);
        if (chained)
            fs::remove(written);
    }
}

TEST_F(Failure, TheTemporaryFileIsTheOwnersAloneUntilItIsComplete)
{
    // A template of mode 0600 must not be readable by others while it is being copied.
    const struct {
        const char* what;
        mode_t mask;
        int olderMode; // -1: no older file
        fs::perms finalMode;
    } cases[] = {
        {"a new file, umask 022", 022, -1, fs::perms(0644)},
        {"a new file, umask 027", 027, -1, fs::perms(0640)},
        {"a new file, umask 0", 0, -1, fs::perms(0666)},
        {"an older file's mode is kept", 077, 0604, fs::perms(0604)},
    };
    const fs::path target = dir() / "helix.dxf";
    for (const auto& [what, mask, olderMode, finalMode] : cases) {
        SCOPED_TRACE(what);
        fs::remove(target);
        if (olderMode >= 0) {
            test::writeFile(target, kPreviousDrawing);
            fs::permissions(target, fs::perms(olderMode));
        }
        const mode_t previousMask = ::umask(mask);
        const auto file = makeReplacementFile(target.string());
        ASSERT_TRUE(file->open());
        ASSERT_TRUE(file->write("  0\r\nSECTION\r\n"));
        std::vector<fs::path> temporaries;
        for (const auto& entry : fs::directory_iterator(dir())) {
            if (entry.path().filename().string().starts_with(".helix.dxf."))
                temporaries.push_back(entry.path());
        }
        ASSERT_EQ(temporaries.size(), 1U);
        EXPECT_EQ(fs::status(temporaries.front()).permissions(), fs::perms(0600));
        EXPECT_TRUE(file->commit());
        ::umask(previousMask);
        EXPECT_EQ(fs::status(target).permissions(), finalMode);
        EXPECT_EQ(test::readFile(target), "  0\r\nSECTION\r\n");
    }
}

} // namespace
} // namespace quelix

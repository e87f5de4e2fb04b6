#include "ui/user_folder.h"

#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quelix {
namespace {

namespace fs = std::filesystem;

class UserFolder : public ::testing::Test {
protected:
    UserFolder()
    {
        test::writeFile(installed_, "installed template");
        fs::permissions(installed_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    test::TempDir home_;
    test::TempDir share_;
    const fs::path installed_ = share_.path() / "PreData.txt";
    const fs::path folder_ = userFolder(home_.path());
};

TEST_F(UserFolder, TheFirstStartMakesAVisibleFolderWithAnEditableTemplate)
{
    std::error_code error;
    ASSERT_TRUE(prepareUserFolder(folder_, installed_, error)) << error.message();
    EXPECT_EQ(folder_, home_.path() / "Quelix");
    EXPECT_EQ(test::readFile(folder_ / "PreData.txt"), "installed template");
    const fs::perms mode = fs::status(folder_ / "PreData.txt").permissions();
    EXPECT_NE(mode & fs::perms::owner_write, fs::perms::none);
}

TEST_F(UserFolder, LaterStartsKeepTheUsersTemplateAndDrawings)
{
    fs::create_directory(folder_);
    test::writeFile(folder_ / "PreData.txt", "edited by the user");
    test::writeFile(folder_ / "helix.dxf", "a drawing");
    std::error_code error;
    ASSERT_TRUE(prepareUserFolder(folder_, installed_, error)) << error.message();
    EXPECT_EQ(test::readFile(folder_ / "PreData.txt"), "edited by the user");
    EXPECT_EQ(test::readFile(folder_ / "helix.dxf"), "a drawing");

    // A template the user replaced by a link, even a broken one, is theirs too.
    fs::remove(folder_ / "PreData.txt");
    fs::create_symlink(home_.path() / "elsewhere.txt", folder_ / "PreData.txt");
    ASSERT_TRUE(prepareUserFolder(folder_, installed_, error)) << error.message();
    EXPECT_FALSE(fs::exists(home_.path() / "elsewhere.txt"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "PreData.txt"));
}

TEST_F(UserFolder, AFolderThatCannotBeMadeIsReported)
{
    test::writeFile(folder_, "a file where the folder should be");
    std::error_code error;
    EXPECT_FALSE(prepareUserFolder(folder_, installed_, error));
    EXPECT_TRUE(error);
    EXPECT_EQ(test::readFile(folder_), "a file where the folder should be");
}

} // namespace
} // namespace quelix

// The Windows replacement file: what it keeps of a replaced file, what it refuses, and
// that a refused run leaves every file as it was.
#include "conversion/convert.h"
#include "conversion/windows/file_error.h"
#include "conversion/windows/utf16.h"

#include "tests/support/conversion_run.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

constexpr std::string_view kPreviousDrawing = "  0\r\nSECTION\r\n(an earlier drawing)\r\n";

std::string utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

class ReplacementFileOnWindows : public test::ConversionRun {
protected:
    fs::path drawing() const { return dir() / "helix.dxf"; }
    std::string target() const { return utf8(drawing()); }

    // Runs the D 10, P 2 helix over an earlier helix.dxf, or none; expects `message` and
    // no change in the folder.
    void expectRefusedWithoutLoss(const ConvertRequest& request, const std::string& message)
    {
        const auto before = namesIn(dir());
        const bool hadDrawing = fs::is_regular_file(drawing());
        EXPECT_FALSE(run(request));
        EXPECT_EQ(messages, Messages{message});
        EXPECT_EQ(namesIn(dir()), before) << "a file was added or removed";
        if (hadDrawing) {
            EXPECT_EQ(test::readFile(drawing()), kPreviousDrawing);
        }
    }
};

TEST_F(ReplacementFileOnWindows, AReplacedFileKeepsItsAttributes)
{
    test::writeFile(drawing(), kPreviousDrawing);
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_NE(::SetFileAttributesW(drawing().c_str(), kKept), 0);

    ASSERT_TRUE(run(helixD10P2()));
    EXPECT_NE(test::readFile(drawing()), kPreviousDrawing);
    EXPECT_EQ(::GetFileAttributesW(drawing().c_str()) & kKept, kKept);
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "helix.dxf"}));
}

TEST_F(ReplacementFileOnWindows, ASecondRunWritesTheSameFile)
{
    ASSERT_TRUE(run(helixD10P2()));
    const std::string first = test::readFile(drawing());
    ASSERT_TRUE(run(helixD10P2()));
    EXPECT_EQ(test::readFile(drawing()), first);
    EXPECT_EQ(::GetFileAttributesW(drawing().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "helix.dxf"}));
}

TEST_F(ReplacementFileOnWindows, AReadOnlyFileIsNotReplaced)
{
    test::writeFile(drawing(), kPreviousDrawing);
    ASSERT_NE(::SetFileAttributesW(drawing().c_str(), FILE_ATTRIBUTE_READONLY), 0);
    expectRefusedWithoutLoss(helixD10P2(), "書き込む権限がないため、ファイル「" + target() + "」に書き込めません。");
    EXPECT_NE(::GetFileAttributesW(drawing().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    ::SetFileAttributesW(drawing().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ReplacementFileOnWindows, AFolderOfTheSameName)
{
    fs::create_directory(drawing());
    expectRefusedWithoutLoss(
        helixD10P2(), "同じ名前のフォルダがあるため、ファイル「" + target() + "」に書き込めません。");
    EXPECT_TRUE(fs::is_directory(drawing()));
}

TEST_F(ReplacementFileOnWindows, AMissingFolder)
{
    ConvertRequest request = helixD10P2();
    request.directory = utf8(dir() / "missing");
    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages,
        Messages{"フォルダが存在しないため、ファイル「" + utf8(dir() / "missing") + "\\helix.dxf」に書き込めません。"});
    EXPECT_FALSE(fs::exists(dir() / "missing"));
}

TEST_F(ReplacementFileOnWindows, ANameWindowsDoesNotAllowIsNamedInTheMessage)
{
    ConvertRequest request = helixD10P2();
    request.fileName = "coil?";
    expectRefusedWithoutLoss(request, "ファイル「" + utf8(dir()) + "\\coil?.dxf」に書き込めません。");
}

TEST_F(ReplacementFileOnWindows, AFileInUseKeepsItsBytes)
{
    test::writeFile(drawing(), kPreviousDrawing);
    // Another program holds the drawing open and lets nobody else write it.
    const HANDLE holder = ::CreateFileW(
        drawing().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    expectRefusedWithoutLoss(helixD10P2(), "ファイルが使用中のため、ファイル「" + target() + "」に書き込めません。");
    ::CloseHandle(holder);
}

TEST_F(ReplacementFileOnWindows, ATemplateFolderOpensButCannotBeRead)
{
    fs::remove(dir() / "PreData.txt");
    fs::create_directory(dir() / "PreData.txt");
    test::writeFile(drawing(), kPreviousDrawing);
    expectRefusedWithoutLoss(helixD10P2(), "PreData.txtファイルを読み込めません。");
}

// A name whose bytes are not UTF-8, as from a table saved in Shift-JIS, is taken in the
// system's code page, as Windows' byte-string functions take it; a UTF-8 name as UTF-8.
TEST_F(ReplacementFileOnWindows, ANameThatIsNotUtf8IsInTheSystemsCodePage)
{
    const std::string shiftJis = "\x83\x6F\x83\x6C"; // バネ in Shift-JIS
    wchar_t inCodePage[16] = {};
    const int length = ::MultiByteToWideChar(CP_ACP, 0, shiftJis.data(), 4, inCodePage, 16);
    ASSERT_GT(length, 0);
    for (const auto& [typed, written] :
        {std::pair{shiftJis, std::wstring(inCodePage, static_cast<std::size_t>(length))},
            std::pair{std::string("バネ"), std::wstring(L"バネ")}}) {
        ConvertRequest request = helixD10P2();
        request.fileName = typed;
        ASSERT_TRUE(run(request)) << ::testing::PrintToString(messages);
        EXPECT_TRUE(fs::exists(dir() / (written + L".dxf")));
    }
}

// A full disk and a read-only one, as Wine's drives R: and S: (tests/windows/wine_drives,
// mounted when the tests run as root). Each already holds a drawing, which stays.
TEST_F(ReplacementFileOnWindows, AFullOrReadOnlyDriveKeepsItsFiles)
{
    struct DriveCase {
        const wchar_t* root;
        std::string turns;
        std::vector<std::string> reasons;
    };
    const DriveCase cases[] = {
        {L"R:\\", "100", {"ディスクの空き容量が足りないため、"}}, // about 800 KB on a 64 KiB disk
        // Wine reports a read-only file system as access denied; Windows reports a
        // write-protected disk with its own code (below).
        {L"S:\\", "1", {"読み取り専用のドライブのため、", "書き込む権限がないため、"}},
    };
    for (const DriveCase& c : cases) {
        const std::string root = win32::narrow(c.root);
        SCOPED_TRACE(root);
        if (::GetDriveTypeW(c.root) == DRIVE_NO_ROOT_DIR)
            GTEST_SKIP() << "drive " << root << " is mounted only when the tests run as root";
        const fs::path earlier = fs::path(c.root) / "helix.dxf";
        if (root == "R:\\")
            test::writeFile(earlier, kPreviousDrawing);
        const auto before = namesIn(c.root);
        ConvertRequest request = helixD10P2();
        request.directory = root;
        request.turns = c.turns;
        EXPECT_FALSE(run(request));
        ASSERT_EQ(messages.size(), 1u);
        const std::string named = "ファイル「" + root + "helix.dxf」に書き込めません。";
        EXPECT_TRUE(std::any_of(c.reasons.begin(), c.reasons.end(), [&](const std::string& reason) {
            return messages[0] == reason + named;
        })) << messages[0];
        EXPECT_EQ(namesIn(c.root), before) << "a file was added or removed";
        EXPECT_EQ(test::readFile(earlier), kPreviousDrawing);
    }
    fs::remove("R:\\helix.dxf");
}

// The codes a test cannot bring about under Wine read as their reasons.
TEST(WindowsFileErrors, CodesWineDoesNotProduceHaveTheirReasons)
{
    const std::pair<DWORD, FileError> cases[] = {
        {ERROR_WRITE_PROTECT, FileError::ReadOnlyDrive},
        {ERROR_HANDLE_DISK_FULL, FileError::DiskFull},
        {ERROR_FILE_TOO_LARGE, FileError::TooLarge},
        {ERROR_FILENAME_EXCED_RANGE, FileError::NameTooLong},
        {ERROR_BAD_NETPATH, FileError::MissingFolder},
        {ERROR_INVALID_DRIVE, FileError::MissingFolder},
    };
    for (const auto& [code, error] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(win32::fileErrorFor(code), error);
    }
}

} // namespace
} // namespace quelix

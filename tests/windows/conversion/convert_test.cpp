// The Convert run on Windows: the D 10, P 2 helix against the Linux reference, paths on
// every kind of drive and in Japanese, and the template read as the bytes it holds.
#include "conversion/convert.h"

#include "tests/support/conversion_run.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/support/drawing_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

// A path's UTF-8 text, the form the conversion takes; path::string() would give the
// system's ANSI code page instead.
std::string utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path fromUtf8(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

class Convert : public test::ConversionRun { };

TEST_F(Convert, WritesTheD10P2HelixAsLinuxDoes)
{
    ASSERT_TRUE(run(helixD10P2()));
    EXPECT_EQ(messages, Messages{"変換しました"});
    EXPECT_EQ(result.outputPath, utf8(dir()) + "\\helix.dxf");
    EXPECT_TRUE(test::sameDrawing(test::readFile(dir() / "helix.dxf"), test::referenceDrawing(), {5, 2}));
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "helix.dxf"}));
}

TEST_F(Convert, TheDrawingComparisonAllowsOnlyTheLastBitsOfAVertex)
{
    const std::string reference = test::referenceDrawing();
    const auto replaced = [&reference](const std::string& from, const std::string& to) {
        std::string text = reference;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The vertex at 90 degrees: x is 8.1e-15 only because the program's π is short.
    const std::string vertex90 = "VERTEX\r\n  8\r\n0\r\n 10\r\n8.077";
    ASSERT_NE(reference.find(vertex90), std::string::npos);
    EXPECT_TRUE(test::sameDrawing(reference, reference, {5, 2}));
    EXPECT_TRUE(test::sameDrawing(replaced(vertex90, "VERTEX\r\n  8\r\n0\r\n 10\r\n8.078"), reference, {5, 2}));
    EXPECT_FALSE(test::sameDrawing(replaced(vertex90, "VERTEX\r\n  8\r\n0\r\n 10\r\n-8.077"), reference, {5, 2}));
    EXPECT_FALSE(test::sameDrawing(replaced("Diameter=10", "Diameter=10.000000000000002"), reference, {5, 2}));
    EXPECT_FALSE(test::sameDrawing(replaced("CIRCLE", "ARC"), reference, {5, 2}));
    EXPECT_FALSE(test::sameDrawing(reference + "  0\r\n", reference, {5, 2}));
}

// Folders on the system drive and on Wine's drives, named in Japanese, written to with
// either separator and with a trailing one.
TEST_F(Convert, WritesToAnyDriveAndToJapaneseNames)
{
    const fs::path driveQ = QUELIX_WINE_DRIVE_Q_AS_Z; // Q:\ seen through drive Z:
    struct PathCase {
        std::string name;
        std::string directory; // UTF-8
        std::string fileName;
        fs::path written;
    };
    const std::string japanese = "出力フォルダ";
    const std::string tempFolder = utf8(dir() / fromUtf8(japanese));
    const std::string onQ = "Q:\\" + japanese + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    const std::string onQThroughZ = utf8(driveQ) + "\\" + onQ.substr(3);
    const PathCase cases[] = {
        {"C: temporary folder", tempFolder, "ばね", fromUtf8(tempFolder + "\\ばね.dxf")},
        {"drive Q:", onQ, "coil.txt", fromUtf8(onQ + "\\coil.dxf")},
        {"drive Q: with a trailing separator", onQ + "\\", "コイル", fromUtf8(onQ + "\\コイル.dxf")},
        {"drive Z:", onQThroughZ, "z-coil", fromUtf8(onQ + "\\z-coil.dxf")},
        {"root of Q:", "Q:\\", "root", fromUtf8("Q:\\root.dxf")},
        {"forward slashes", utf8(dir()), "sub/slash", dir() / "sub" / "slash.dxf"},
    };
    fs::create_directory(fromUtf8(tempFolder));
    fs::create_directory(fromUtf8(onQ));
    fs::create_directory(dir() / "sub");
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertRequest request = helixD10P2();
        request.directory = c.directory;
        request.fileName = c.fileName;
        ASSERT_TRUE(run(request)) << ::testing::PrintToString(messages);
        ASSERT_TRUE(fs::exists(c.written)) << result.outputPath;
        EXPECT_TRUE(test::sameDrawing(test::readFile(c.written), test::referenceDrawing(), {5, 2}));
        fs::remove(c.written);
    }
    EXPECT_TRUE(fs::is_empty(fromUtf8(onQ)));
    fs::remove(fromUtf8(onQ));
}

TEST_F(Convert, ReadsTheTemplateAsItsBytes)
{
    struct TemplateCase {
        std::string name;
        std::string templateBytes;
        std::string head;
    };
    const TemplateCase cases[] = {
        {"CR LF stays one line end", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\nold\r\n",
            "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n"},
        {"a Ctrl-Z byte does not end the file", "  0\r\n\x1A\r\nSECTION\x1A\r\n  2\r\nENTITIES\r\n",
            "  0\r\n\x1A\r\nSECTION\x1A\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n"},
        {"LF becomes CR LF", "  0\nSECTION\n  2\nENTITIES\n", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n"},
        {"Shift-JIS bytes pass through", "999\r\n\x83\x65\x83\x93\r\nENTITIES\r\n",
            "999\r\n\x83\x65\x83\x93\r\nENTITIES\r\n  0\r\nPOINT\r\n"},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(dir() / "PreData.txt", c.templateBytes);
        ASSERT_TRUE(run(helixD10P2()));
        const std::string written = test::readFile(dir() / "helix.dxf");
        EXPECT_EQ(written.substr(0, c.head.size()), c.head);
    }
}

TEST_F(Convert, TheTemplateIsFoundInTheWorkingDirectoryOnly)
{
    const test::TempDir elsewhere;
    test::writeFile(elsewhere.path() / "PreData.txt", test::shippedTemplate());
    fs::remove(dir() / "PreData.txt");
    ConvertRequest request = helixD10P2();
    request.directory = utf8(elsewhere.path());

    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages, Messages{"PreData.txtファイルが存在しません"});
    EXPECT_FALSE(fs::exists(elsewhere.path() / "helix.dxf"));
}

TEST_F(Convert, DrawsTheLargestAcceptedHelix)
{
    ConvertRequest request = helixD10P2();
    request.turns = "10000";
    ASSERT_TRUE(run(request));
    const std::string written = test::readFile(dir() / "helix.dxf");
    std::size_t vertices = 0;
    for (std::size_t at = written.find("VERTEX\r\n"); at != std::string::npos; at = written.find("VERTEX\r\n", at + 1))
        ++vertices;
    EXPECT_EQ(vertices, 720'001u);
    EXPECT_NE(written.find(" 30\r\n20000\r\n 70\r\n   32\r\n  0\r\nSEQEND\r\n"), std::string::npos);
}

} // namespace
} // namespace quelix

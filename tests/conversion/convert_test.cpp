#include "conversion/convert.h"

#include "tests/support/conversion_run.h"
#include "tests/support/dxf_reader.h"
#include "tests/support/fixtures.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;
using test::ConversionRun;
using Messages = std::vector<std::string>;

class Convert : public ConversionRun { };

TEST_F(Convert, WritesTheD10P2HelixInEitherDirection)
{
    // The left-handed drawing pins that its first Y, a negative zero, is written as 0.
    const std::pair<WindingDirection, std::string> cases[] = {
        {WindingDirection::Right, test::referenceDrawing()},
        {WindingDirection::Left, test::leftHandedReferenceDrawing()},
    };
    for (const auto& [direction, reference] : cases) {
        SCOPED_TRACE(direction == WindingDirection::Right ? "right-handed" : "left-handed");
        ConvertRequest request = helixD10P2();
        request.direction = direction;
        EXPECT_TRUE(run(request));
        EXPECT_EQ(messages, Messages{"変換しました"});
        EXPECT_EQ(result.outputPath, (dir() / "helix.dxf").string());
        EXPECT_EQ(test::readFile(dir() / "helix.dxf"), reference);
        EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "helix.dxf"}));
    }
}

TEST_F(Convert, FullWidthDigitsReadAsTheDigitsTheyLookLike)
{
    ConvertRequest request = helixD10P2();
    request.diameter = "１０";
    request.pitch = "\u3000２．０";
    request.turns = "１";
    request.diameterIncrement = "０";
    request.pitchIncrement = "０";
    EXPECT_TRUE(run(request));
    EXPECT_EQ(messages, Messages{"変換しました"});
    EXPECT_EQ(test::readFile(dir() / "helix.dxf"), test::referenceDrawing());
}

TEST_F(Convert, LabelsShowTheNumbersAsRead)
{
    ConvertRequest request = helixD10P2();
    request.diameter = "12abc";
    request.pitch = " +2.50mm";
    request.turns = "3e-1";
    request.diameterIncrement = "-.5";
    request.pitchIncrement = "x";
    request.direction = WindingDirection::Left;
    ASSERT_TRUE(run(request));

    const test::DxfDrawing drawing = test::readDxf(dir() / "helix.dxf");
    std::vector<std::string> labels;
    for (const auto& text : drawing.texts)
        labels.push_back(text.text);
    const std::string delta = "\x83\xC2"; // δ in Shift-JIS
    EXPECT_EQ(labels,
        (std::vector<std::string>{
            "Diameter=12", "Pitch=2.5", "N=0.3", "Direction=Left", delta + "D=-0.5", delta + "P=0"}));
    EXPECT_EQ(drawing.polylines.at(0).vertices.size(), 22u); // 108 degrees
}

TEST_F(Convert, TheTemplateIsFoundInTheWorkingDirectoryOnly)
{
    const test::TempDir elsewhere;
    test::writeFile(elsewhere.path() / "PreData.txt", test::shippedTemplate());
    fs::remove(dir() / "PreData.txt");
    ConvertRequest request = helixD10P2();
    request.directory = elsewhere.path().string();

    EXPECT_FALSE(run(request));
    EXPECT_EQ(messages, Messages{"PreData.txtファイルが存在しません"});
    EXPECT_FALSE(fs::exists(elsewhere.path() / "helix.dxf"));
}

TEST_F(Convert, CopiesTheTemplateThroughEntitiesWithItsOwnLineEnds)
{
    struct TemplateCase {
        std::string name;
        std::string templateBytes;
        std::string head;
    };
    const TemplateCase cases[] = {
        {"LF template with an old entity section", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  0\nENDSEC\n",
            "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n"},
        {"CR template ending in ENTITIES", "  0\rSECTION\r  2\rENTITIES",
            "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n"},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(dir() / "PreData.txt", c.templateBytes);
        ASSERT_TRUE(run(helixD10P2()));
        const std::string written = test::readFile(dir() / "helix.dxf");
        EXPECT_EQ(written.substr(0, c.head.size()), c.head);
        EXPECT_EQ(written.find("LINE\r\n  0\r\nENDSEC\r\n  0\r\nPOINT"), std::string::npos);
    }
}

TEST_F(Convert, ATemplateWithoutAnEntitiesLineIsRefusedAndTheOlderDrawingKept)
{
    const std::pair<std::string, std::string> cases[] = {
        {"empty", ""},
        {"lower case", "  0\r\nSECTION\r\n  2\r\nentities\r\n"},
        {"a blank before the word", "  2\r\n ENTITIES\r\n"},
        {"a byte-order mark before the only line",
            "\xEF\xBB\xBF"
            "ENTITIES\r\n"},
        {"UTF-16",
            std::string("\xFF\xFE"
                        "E\0N\0T\0I\0T\0I\0E\0S\0\r\0\n\0",
                22)},
        {"binary",
            std::string("\x7F"
                        "ELF\0\0\x01\x02"
                        "ENTITIESx",
                17)},
    };
    test::writeFile(dir() / "helix.dxf", "an older drawing");
    for (const auto& [name, templateBytes] : cases) {
        SCOPED_TRACE(name);
        test::writeFile(dir() / "PreData.txt", templateBytes);
        EXPECT_FALSE(run(helixD10P2()));
        EXPECT_EQ(messages, Messages{"PreData.txtファイルにENTITIESの行がありません。"});
        EXPECT_EQ(test::readFile(dir() / "helix.dxf"), "an older drawing");
        EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "helix.dxf"}));
    }
}

TEST_F(Convert, ASecondRunReplacesTheFileAndKeepsItsPermissions)
{
    test::writeFile(dir() / "helix.dxf", "an older drawing");
    fs::permissions(dir() / "helix.dxf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(run(helixD10P2()));
    const std::string first = test::readFile(dir() / "helix.dxf");
    ASSERT_TRUE(run(helixD10P2()));

    EXPECT_EQ(test::readFile(dir() / "helix.dxf"), first);
    EXPECT_EQ(fs::status(dir() / "helix.dxf").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "helix.dxf"}));
}

TEST_F(Convert, WritesThroughASymbolicLinkAndKeepsTheLink)
{
    // Each case makes helix.dxf a link; the drawing must land in the file it leads to.
    struct LinkCase {
        std::string name;
        std::vector<std::pair<std::string, std::string>> links; // link name, what it points to
        std::string written; // the file that gets the drawing, relative to the folder
    };
    const fs::path other = dir() / "other";
    const LinkCase cases[] = {
        {"absolute, to an existing file", {{"helix.dxf", (other / "real.dxf").string()}}, "other/real.dxf"},
        {"relative, to an existing file", {{"helix.dxf", "other/real.dxf"}}, "other/real.dxf"},
        {"through two links", {{"helix.dxf", "step.dxf"}, {"step.dxf", "other/real.dxf"}}, "other/real.dxf"},
        {"dangling", {{"helix.dxf", "other/new.dxf"}}, "other/new.dxf"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(other);
        fs::create_directory(other);
        test::writeFile(other / "real.dxf", "an older drawing");
        fs::permissions(other / "real.dxf", fs::perms::owner_read | fs::perms::owner_write);
        for (const auto& [link, pointsTo] : c.links) {
            fs::remove(dir() / link);
            fs::create_symlink(pointsTo, dir() / link);
        }

        ASSERT_TRUE(run(helixD10P2()));
        EXPECT_EQ(test::readFile(dir() / c.written), test::referenceDrawing());
        EXPECT_EQ(fs::read_symlink(dir() / "helix.dxf"), c.links.front().second);
        EXPECT_EQ(fs::status(other / "real.dxf").permissions(), fs::perms::owner_read | fs::perms::owner_write);
        for (const auto& [link, pointsTo] : c.links)
            fs::remove(dir() / link);
        EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "other"}));
    }
}

TEST_F(Convert, AsRootAReplacedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root replaces files of other users";
    constexpr unsigned kNobody = test::OrdinaryUser::kId;
    test::writeFile(dir() / "helix.dxf", "an older drawing");
    ASSERT_EQ(::chown((dir() / "helix.dxf").c_str(), kNobody, kNobody), 0);
    fs::permissions(dir() / "helix.dxf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(run(helixD10P2()));
    struct stat replaced { };
    ASSERT_EQ(::stat((dir() / "helix.dxf").c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_uid, kNobody);
    EXPECT_EQ(replaced.st_gid, kNobody);
    EXPECT_EQ(replaced.st_mode & 07777, 0640u);
    EXPECT_EQ(test::readFile(dir() / "helix.dxf"), test::referenceDrawing());
}

TEST_F(Convert, WritesIntoASubdirectoryNamedWithTheFileName)
{
    fs::create_directory(dir() / "sub");
    ConvertRequest request = helixD10P2();
    request.fileName = "sub/coil.v2";
    ASSERT_TRUE(run(request));
    EXPECT_TRUE(fs::exists(dir() / "sub" / "coil.dxf"));
}

TEST_F(Convert, DrawsTheLargestAcceptedHelix)
{
    ConvertRequest request = helixD10P2();
    request.turns = "10000";
    ASSERT_TRUE(run(request));

    std::ifstream in(dir() / "helix.dxf", std::ios::binary);
    std::size_t vertices = 0;
    std::string lastZ;
    int linesIntoVertex = -1;
    for (std::string line; std::getline(in, line);) {
        if (line == "VERTEX\r") {
            ++vertices;
            linesIntoVertex = 0;
        } else if (linesIntoVertex >= 0 && ++linesIntoVertex == 8) {
            lastZ = line;
        }
    }
    EXPECT_EQ(vertices, 720'001u);
    EXPECT_EQ(lastZ, "20000\r");
}

} // namespace
} // namespace quelix

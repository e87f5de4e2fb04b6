// The spring's drawing (--drawing sheet): its text in the code page, its paper and scale,
// and the run that writes it. What it draws is read back by ezdxf and printed by LibreCAD
// (tests/readers/spring_sheet_readers.py, spring_sheet_librecad.py).
#include "conversion/convert_request.h"
#include "conversion/messages.h"
#include "conversion/parameter_reading.h"
#include "conversion/sheet_text.h"
#include "conversion/spring_sheet.h"
#include "tests/support/conversion_run.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;

struct TextCase {
    const char* name;
    std::string utf8;
    std::string written;
};

// Code page 932's bytes from its table (要 0x9776, 目 0x96DA, 表 0x955C, ± 0x817D, φ 0x83D3,
// half-width ｱ 0xB1); ² is not in it.
const TextCase kTexts[] = {
    {"ascii", "SWP-B 2 mm", "SWP-B 2 mm"},
    {"kanji", "要目表", "\x97\x76\x96\xDA\x95\x5C"},
    {"signs", "±φ", "\x81\x7D\x83\xD3"},
    {"half_width_katakana", "ｱ", "\xB1"},
    {"not_in_the_code_page", "N/mm²", "N/mm\\U+00B2"},
    {"beyond_four_hex_digits", "a😀b", "a?b"},
    {"line_breaks_and_tabs", "a\r\nb\tc", "a  b c"},
    {"not_utf8", "a\xFF\xC3(b",
        "a?"
        "?(b"},
    {"overlong", "\xC0\xAF", "??"},
    {"empty", "", ""},
};

TEST(SheetText, WritesTheCodePageAndEscapesTheRest)
{
    for (const TextCase& text : kTexts) {
        SCOPED_TRACE(text.name);
        EXPECT_EQ(codePage932Text(text.utf8), text.written);
    }
}

TEST(SheetSize, ReadsItsNames)
{
    EXPECT_EQ(sheetSizeFromName(""), SheetSize::Auto);
    EXPECT_EQ(sheetSizeFromName(" A4 "), SheetSize::A4);
    EXPECT_EQ(sheetSizeFromName("a3"), SheetSize::A3);
    EXPECT_EQ(sheetSizeFromName("B5"), std::nullopt);
    EXPECT_EQ(sheetSizeFromName("A4 landscape"), std::nullopt);
}

TEST(SheetDiameter, ReadsItsNames)
{
    EXPECT_EQ(sheetDiameterFromName(""), SheetDiameter::Outer);
    EXPECT_EQ(sheetDiameterFromName(" outer "), SheetDiameter::Outer);
    EXPECT_EQ(sheetDiameterFromName("Inner"), SheetDiameter::Inner);
    EXPECT_EQ(sheetDiameterFromName("in"), std::nullopt);
    EXPECT_EQ(sheetDiameterFromName("inner diameter"), std::nullopt);
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> fields; // ends, wire, diameter, pitch, turns
    SheetSize asked;
    SheetSize paper;
    int drawn;
    int real;
};

// The view's area: on A4 from x = 20 + 20 to 287 − 130 − 10 (107 mm) and y = 10 + 22 to
// 200 − 18 (150 mm); on A3 230 by 237 mm. By hand:
//   closed d 2, D 20, p 6, Na 5: L0 = 6·5 + 2·1·2 + 2 = 36, Do = 22; 5:1 is 180 > 107, 2:1 fits.
//   closed-ground d 6, D 50, p 20, Na 8: L0 = 160 + 2·6 = 172, Do = 56; on A4 1:2 (86),
//     on A3 1:1 (172 ≤ 230): by itself A3, the larger.
//   closed-ground d 0.3, D 3, p 1, Na 4: L0 = 4 + 0.6 = 4.6; 50:1 is 230, 20:1 is 92.
//   closed-ground d 1, D 10, p 3, Na 30: L0 = 92 at 1:1 on A4, which stays A4; on A3 2:1 (184).
const LayoutCase kLayouts[] = {
    {"worked", {"closed", "2", "20", "6", "5"}, SheetSize::Auto, SheetSize::A4, 2, 1},
    {"large_auto", {"closed-ground", "6", "50", "20", "8"}, SheetSize::Auto, SheetSize::A3, 1, 1},
    {"large_on_a4", {"closed-ground", "6", "50", "20", "8"}, SheetSize::A4, SheetSize::A4, 1, 2},
    {"small", {"closed-ground", "0.3", "3", "1", "4"}, SheetSize::Auto, SheetSize::A4, 20, 1},
    {"long", {"closed-ground", "1", "10", "3", "30"}, SheetSize::Auto, SheetSize::A4, 1, 1},
    {"long_on_a3", {"closed-ground", "1", "10", "3", "30"}, SheetSize::A3, SheetSize::A3, 2, 1},
};

ConvertRequest springRequest(const std::vector<std::string>& fields)
{
    ConvertRequest request;
    request.spring.endType = fields[0];
    request.spring.wire = fields[1];
    request.diameter = fields[2];
    request.pitch = fields[3];
    request.turns = fields[4];
    return request;
}

TEST(SheetLayout, TakesTheLargestPreferredScaleThatFits)
{
    for (const LayoutCase& layoutCase : kLayouts) {
        SCOPED_TRACE(layoutCase.name);
        const ParameterReading reading = readParameters(springRequest(layoutCase.fields));
        ASSERT_TRUE(reading.spring) << reading.refusal;
        const SheetLayout layout = sheetLayout(*reading.spring, layoutCase.asked);
        EXPECT_EQ(layout.size, layoutCase.paper);
        EXPECT_EQ(layout.scale.drawn, layoutCase.drawn);
        EXPECT_EQ(layout.scale.real, layoutCase.real);
        EXPECT_EQ(layout.width, layoutCase.paper == SheetSize::A3 ? 420.0 : 297.0);
    }
}

class SheetRun : public test::ConversionRun {
protected:
    ConvertRequest request() const
    {
        ConvertRequest r = springRequest({"closed-ground", "2", "20", "6", "5"});
        r.directory = dir().string();
        r.fileName = "spring.v2";
        r.drawing = DrawingKind::Sheet;
        return r;
    }
};

// The template, then 2D entities only (every z is 0), the table's title and the file's
// name as it lands in the title block, and the end of the file.
TEST_F(SheetRun, WritesTheTemplateThenAFlatSheet)
{
    ConvertRequest r = request();
    r.sheet.finish = "ショットピーニング";
    ASSERT_TRUE(run(r)) << (messages.empty() ? "" : messages.front());
    const std::string sheet = test::readFile(dir() / "spring.dxf");
    const std::string& templateBytes = test::shippedTemplate();
    ASSERT_EQ(sheet.compare(0, templateBytes.size(), templateBytes), 0);
    EXPECT_TRUE(sheet.ends_with("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
    EXPECT_NE(sheet.find("\r\n  1\r\n\x97\x76\x96\xDA\x95\x5C\r\n"), std::string::npos) << "要目表";
    EXPECT_NE(sheet.find("\r\n  1\r\nspring.dxf\r\n"), std::string::npos);
    EXPECT_NE(sheet.find(codePage932Text("ショットピーニング")), std::string::npos);
    std::size_t zCount = 0;
    for (std::size_t at = templateBytes.size(); (at = sheet.find("\r\n 3", at)) != std::string::npos; ++at) {
        const std::size_t value = sheet.find("\r\n", at + 2) + 2;
        EXPECT_EQ(sheet.substr(value, 5), "0.0\r\n") << "a z off the plane at byte " << value;
        ++zCount;
    }
    EXPECT_GT(zCount, 100U);
    EXPECT_EQ(sheet.find("POLYLINE", templateBytes.size()), std::string::npos);
}

// The row and the dimension of the diameter asked for, and not the other's. By hand for d 2,
// D 20: Do = 22, Di = 18; with grade 1 (c = 10: ±1.5 % but at least 0.2 mm of JIS B 2704-2's
// coil diameter) ± 0.33 on Do and ± 0.27 on Di.
TEST_F(SheetRun, GivesTheOuterOrTheInnerDiameter)
{
    const struct {
        const char* diameter;
        std::string row;
        std::string dimension;
        std::string otherRow;
        std::string otherDimension;
    } cases[] = {
        {"", "コイル外径", "22 ± 0.33 mm", "コイル内径", "φ18"},
        {"outer", "コイル外径", "22 ± 0.33 mm", "コイル内径", "φ18"},
        {"inner", "コイル内径", "18 ± 0.27 mm", "コイル外径", "φ22"},
    };
    for (const auto& diameterCase : cases) {
        SCOPED_TRACE(diameterCase.diameter);
        ConvertRequest r = request();
        r.spring.grade = "1";
        r.sheet.diameter = diameterCase.diameter;
        ASSERT_TRUE(run(r)) << (messages.empty() ? "" : messages.front());
        const std::string sheet = test::readFile(dir() / "spring.dxf");
        const auto text = [](const std::string& utf8) { return "\r\n  1\r\n" + codePage932Text(utf8) + "\r\n"; };
        const std::string dimension = diameterCase.row == "コイル内径" ? "φ18" : "φ22";
        EXPECT_NE(sheet.find(text(diameterCase.row)), std::string::npos);
        EXPECT_NE(sheet.find(text(diameterCase.dimension)), std::string::npos);
        EXPECT_NE(sheet.find(text(dimension)), std::string::npos);
        EXPECT_EQ(sheet.find(text(diameterCase.otherRow)), std::string::npos);
        EXPECT_EQ(sheet.find(text(diameterCase.otherDimension)), std::string::npos);
    }
}

TEST_F(SheetRun, ASheetOfAPlainHelixOrOnUnknownPaperIsRefused)
{
    ConvertRequest helix = helixD10P2();
    helix.drawing = DrawingKind::Sheet;
    EXPECT_FALSE(run(helix));
    EXPECT_EQ(messages, std::vector<std::string>{std::string(messages::kSheetNeedsSpring)});
    ConvertRequest b5 = request();
    b5.sheet.size = "B5";
    EXPECT_FALSE(run(b5));
    EXPECT_EQ(messages, std::vector<std::string>{std::string(messages::kSheetSizeUnknown)});
    ConvertRequest middle = request();
    middle.sheet.diameter = "middle";
    EXPECT_FALSE(run(middle));
    EXPECT_EQ(messages, std::vector<std::string>{std::string(messages::kSheetDiameterUnknown)});
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt"}));
}

// The sheet's fields change nothing of the other drawings.
TEST_F(SheetRun, TheSheetsFieldsLeaveTheCentreLineDrawingAsItIs)
{
    ConvertRequest plain = request();
    plain.drawing = DrawingKind::CentreLine;
    ASSERT_TRUE(run(plain));
    const std::string before = test::readFile(dir() / "spring.dxf");
    plain.sheet = {"A3", "finish", "note", "inner"};
    ASSERT_TRUE(run(plain));
    EXPECT_EQ(test::readFile(dir() / "spring.dxf"), before);
}

} // namespace
} // namespace quelix

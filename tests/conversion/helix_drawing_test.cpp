#include "conversion/helix_drawing.h"

#include "tests/support/dxf_reader.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace quelix {
namespace {

using test::DxfDrawing;

std::string drawingFor(const HelixParameters& parameters)
{
    StringSink sink;
    LineWriter out(sink);
    writeHelixDrawing(out, kLayerName, parameters);
    out.flush();
    return sink.text;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

DxfDrawing readBack(const HelixParameters& parameters)
{
    const test::TempDir dir;
    const auto path = dir.path() / "helix.dxf";
    test::writeFile(path, test::shippedTemplate() + drawingFor(parameters));
    return test::readDxf(path);
}

// The D 10, P 2 helix, with every number computed independently from the formulas.
TEST(HelixDrawing, D10P2HelixMatchesTheReferenceDrawingLineByLine)
{
    const std::string reference = test::referenceDrawing();
    const std::string written = test::shippedTemplate() + drawingFor({10, 2, 1, 0, 0, WindingDirection::Right});

    const auto expected = linesOf(reference);
    const auto actual = linesOf(written);
    ASSERT_EQ(actual.size(), expected.size());
    int mismatches = 0;
    for (std::size_t i = 0; i < expected.size() && mismatches < 5; ++i) {
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "line " << i + 1 << ": \"" << actual[i] << "\", expected \"" << expected[i] << "\"";
            ++mismatches;
        }
    }
    EXPECT_EQ(written, reference);
}

TEST(HelixDrawing, ARealReaderSeesEveryEntityOfTheD10P2Helix)
{
    const DxfDrawing drawing = readBack({10, 2, 1, 0, 0, WindingDirection::Right});

    EXPECT_EQ(drawing.layers, (std::vector<std::string>{"0", "TEXT"}));
    ASSERT_EQ(drawing.points.size(), 1u);
    ASSERT_EQ(drawing.lines.size(), 3u);
    EXPECT_DOUBLE_EQ(drawing.lines[0].start.x, -6);
    EXPECT_DOUBLE_EQ(drawing.lines[0].end.x, 6);
    EXPECT_DOUBLE_EQ(drawing.lines[1].start.y, 6);
    EXPECT_DOUBLE_EQ(drawing.lines[1].end.y, -6);
    EXPECT_DOUBLE_EQ(drawing.lines[2].end.z, 2);
    ASSERT_EQ(drawing.circleRadii, std::vector<double>{5});

    ASSERT_EQ(drawing.polylines.size(), 1u);
    EXPECT_EQ(drawing.polylines[0].flags, 8);
    EXPECT_EQ(drawing.polylines[0].layer, "0");
    const auto& vertices = drawing.polylines[0].vertices;
    ASSERT_EQ(vertices.size(), 73u);
    EXPECT_EQ(vertices[0].x, 5);
    EXPECT_EQ(vertices[0].y, 0);
    EXPECT_NEAR(vertices[18].x, 8.1e-15, 0.1e-15); // kPiLiteral is a little below π
    EXPECT_DOUBLE_EQ(vertices[18].y, 5);
    EXPECT_DOUBLE_EQ(vertices[18].z, 0.5);
    EXPECT_DOUBLE_EQ(vertices[72].x, 5);
    EXPECT_NEAR(vertices[72].y, -3.2e-14, 0.1e-14);
    EXPECT_DOUBLE_EQ(vertices[72].z, 2);

    ASSERT_EQ(drawing.texts.size(), 6u);
    const std::string delta = "\x83\xC2"; // δ in Shift-JIS
    const std::string labels[] = {"Diameter=10", "Pitch=2", "N=1", "Direction=Right", delta + "D=0", delta + "P=0"};
    const double baselines[] = {13.2, 12, 10.8, 9.6, 8.4, 7.2};
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(labels[k]);
        EXPECT_EQ(drawing.texts[k].text, labels[k]);
        EXPECT_EQ(drawing.texts[k].layer, "TEXT");
        EXPECT_DOUBLE_EQ(drawing.texts[k].height, 1);
        EXPECT_NEAR(drawing.texts[k].position.y, baselines[k], 1e-12);
    }
}

struct VertexCase {
    std::string name;
    HelixParameters parameters;
    std::size_t vertexCount;
    double axisTop;
    // A vertex to check: its index, and the radius and height it must have.
    std::size_t index;
    double radius;
    double height;
};

TEST(HelixDrawing, VertexCountsRadiiAndHeightsFollowTheParameters)
{
    using enum WindingDirection;
    const VertexCase cases[] = {
        {"one turn", {10, 2, 1, 0, 0, Right}, 73, 2, 72, 5, 2},
        {"diameter increment, first turn", {10, 2, 2, 2, 0, Right}, 145, 4, 72, 6, 2},
        {"diameter increment, second turn", {10, 2, 2, 2, 0, Right}, 145, 4, 144, 7, 4},
        {"pitch increment, first turn", {10, 2, 2, 0, 1, Right}, 145, 4, 72, 5, 3},
        {"pitch increment, second turn", {10, 2, 2, 0, 1, Left}, 145, 4, 144, 5, 8},
        {"two and a half turns", {10, 2, 2.5, 0, 0, Right}, 181, 5, 180, 5, 5},
        {"no turns", {10, 2, 0, 0, 0, Right}, 1, 0, 0, 5, 0},
        {"4.5 degrees round to 4", {10, 2, 0.0125, 0, 0, Right}, 1, 0.025, 0, 5, 0},
        {"45.5 turns", {10, 2, 45.5, 0, 0, Right}, 3277, 91, 3276, 5, 91},
        {"beyond a 16-bit angle", {10, 2, 46, 0, 0, Right}, 3313, 92, 3312, 5, 92},
        {"negative diameter", {-10, 2, 1, 0, 0, Right}, 73, 2, 36, 5, 1},
    };
    for (const VertexCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfDrawing drawing = readBack(c.parameters);
        ASSERT_EQ(drawing.polylines.size(), 1u);
        const auto& vertices = drawing.polylines[0].vertices;
        ASSERT_EQ(vertices.size(), c.vertexCount);
        EXPECT_DOUBLE_EQ(drawing.lines[2].end.z, c.axisTop);
        const auto& v = vertices[c.index];
        EXPECT_NEAR(std::hypot(v.x, v.y), c.radius, 1e-9);
        EXPECT_NEAR(v.z, c.height, 1e-9);
        EXPECT_DOUBLE_EQ(drawing.circleRadii[0], c.parameters.diameter / 2);
    }
}

TEST(HelixDrawing, ANegativeTurnCountDrawsNoVertex)
{
    for (const double turns : {-1.0, -1e300}) {
        SCOPED_TRACE(turns);
        const std::string text = drawingFor({10, 2, turns, 0, 0, WindingDirection::Right});
        EXPECT_NE(
            text.find("POLYLINE\r\n  8\r\n0\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n 70\r\n    "
                      "8\r\n  0\r\nSEQEND\r\n"),
            std::string::npos);
        EXPECT_EQ(text.find("VERTEX"), std::string::npos);
        EXPECT_NE(text.find("N=" + std::string(turns == -1.0 ? "-1" : "-1e+300") + "\r\n"), std::string::npos);
    }
}

TEST(HelixDrawing, LeftHandedWindingMirrorsEveryVertex)
{
    const DxfDrawing right = readBack({10, 2, 1.5, 1, 0.5, WindingDirection::Right});
    const DxfDrawing left = readBack({10, 2, 1.5, 1, 0.5, WindingDirection::Left});
    const auto& r = right.polylines.at(0).vertices;
    const auto& l = left.polylines.at(0).vertices;
    ASSERT_EQ(l.size(), r.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(l[i].x, r[i].x);
        EXPECT_EQ(l[i].y, -r[i].y);
        EXPECT_EQ(l[i].z, r[i].z);
    }
    EXPECT_EQ(left.texts.at(3).text, "Direction=Left");
}

TEST(HelixDrawing, TheLastAngleIsRoundedHalfToEvenWithinTheLimit)
{
    struct AngleCase {
        double turns;
        std::int32_t degrees;
        bool withinLimit;
    };
    const AngleCase cases[] = {
        {1, 360, true},
        {0.0125, 4, true},
        {0.0375, 14, true},
        {-0.001, 0, true},
        {-0.0125, -1, true},
        {-1, -1, true},
        {-1e308, -1, true},
        {10000, 3'600'000, true},
        {10000.001, 3'600'000, true},
        {10000.01, 0, false},
        {1e308, 0, false},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.turns);
        const FinalAngle angle = finalAngle(c.turns);
        EXPECT_EQ(angle.withinLimit, c.withinLimit);
        if (c.withinLimit) {
            EXPECT_EQ(angle.degrees, c.degrees);
        }
    }
}

} // namespace
} // namespace quelix

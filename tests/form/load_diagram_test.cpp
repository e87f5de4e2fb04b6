// The load–height diagram's description: its line, marks and axes against the spring's
// figures, for the worked example designed from its loads.
#include "form/load_diagram.h"

#include "conversion/parameter_reading.h"
#include "conversion/spring_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelix::form {
namespace {

// Closed ground ends, d = 2, D = 20, SWP-B, F1 = 20 N at 50 mm and F2 = 50 N at 38 mm:
// k = 2.5 N/mm, L0 = 58 mm, Na = 7.85, Hs = 19.7 mm, solid load 2.5·38.3 = 95.75 N.
SpringDesign workedExample(std::string_view seating)
{
    ConvertRequest request;
    request.diameter = "20";
    request.spring.endType = "closed-ground";
    request.spring.wire = "2";
    request.spring.height1 = "50";
    request.spring.load1 = "20";
    request.spring.height2 = "38";
    request.spring.load2 = "50";
    request.spring.seating = seating;
    const ParameterReading reading = readParameters(request);
    EXPECT_TRUE(reading.accepted()) << reading.refusal;
    return reading.spring.value_or(SpringDesign{});
}

TEST(LoadDiagram, TheLineRunsFromTheFreeLengthToTheSolidHeightThroughTheWorkingPoints)
{
    const SpringDesign design = workedExample("");
    const SpringFigures figures = springFigures(design);
    const LoadDiagram diagram = loadDiagram(design);
    ASSERT_EQ(diagram.line.size(), 2U);
    EXPECT_DOUBLE_EQ(diagram.line[0].height, figures.freeLength);
    EXPECT_DOUBLE_EQ(diagram.line[0].load, 0);
    EXPECT_DOUBLE_EQ(diagram.line[1].height, 19.7);
    EXPECT_DOUBLE_EQ(diagram.line[1].load, figures.solidLoad);
    EXPECT_DOUBLE_EQ(diagram.line[1].load, 95.75);

    // The working points with their loads, then the solid height; flat seats at both ends
    // (λ = 1.45): no buckling mark.
    ASSERT_EQ(diagram.marks.size(), 3U);
    EXPECT_EQ(diagram.marks[0].kind, DiagramMark::Kind::Working);
    EXPECT_DOUBLE_EQ(diagram.marks[0].at.height, 50);
    EXPECT_DOUBLE_EQ(diagram.marks[0].at.load, 20);
    EXPECT_EQ(diagram.marks[0].label, "F1=20 N");
    EXPECT_DOUBLE_EQ(diagram.marks[1].at.height, 38);
    EXPECT_DOUBLE_EQ(diagram.marks[1].at.load, 50);
    EXPECT_EQ(diagram.marks[1].label, "F2=50 N");
    EXPECT_EQ(diagram.marks[2].kind, DiagramMark::Kind::Solid);
    EXPECT_DOUBLE_EQ(diagram.marks[2].at.height, 19.7);
    EXPECT_EQ(diagram.marks[2].label, "密着高さ 19.7 mm");
    // Every point of the line lies on k·(L0 − H).
    for (const DiagramMark& mark : diagram.marks)
        EXPECT_NEAR(mark.at.load, figures.springRate * (figures.freeLength - mark.at.height), 1e-12);

    // Round ticks covering 58 mm and 95.75 N in steps of 20.
    EXPECT_EQ(diagram.heightAxis.caption, "高さ (mm)");
    EXPECT_EQ(diagram.heightAxis.ticks, (std::vector<double>{0, 20, 40, 60}));
    EXPECT_EQ(diagram.heightAxis.maximum, 60);
    EXPECT_EQ(diagram.loadAxis.caption, "荷重 (N)");
    EXPECT_EQ(diagram.loadAxis.ticks, (std::vector<double>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(diagram.loadAxis.maximum, 100);
}

TEST(LoadDiagram, MarksTheCriticalDeflectionWhereTheSpringCanBuckle)
{
    // Fixed-free seats: δcr = 5.106676 mm (JIS B 2704-1, worked in spring_loads_test.cpp),
    // at the height 58 − 5.106676 = 52.893 mm and the load 2.5·5.106676 = 12.767 N.
    const LoadDiagram diagram = loadDiagram(workedExample("fixed-free"));
    ASSERT_EQ(diagram.marks.size(), 4U);
    const DiagramMark& buckling = diagram.marks[3];
    EXPECT_EQ(buckling.kind, DiagramMark::Kind::Buckling);
    EXPECT_NEAR(buckling.at.height, 58 - 5.106676280058529, 1e-12);
    EXPECT_NEAR(buckling.at.load, 2.5 * 5.106676280058529, 1e-12);
    // The labels to three significant figures: the figures list has the full value.
    EXPECT_EQ(buckling.label, "座屈 5.11 mm");
}

TEST(LoadDiagram, TicksAreOneTwoOrFiveTimesAPowerOfTen)
{
    EXPECT_EQ(roundTicks(0), (std::vector<double>{0}));
    EXPECT_EQ(roundTicks(100), (std::vector<double>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(roundTicks(101), (std::vector<double>{0, 50, 100, 150}));
    EXPECT_EQ(roundTicks(3.2), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(roundTicks(0.9), (std::vector<double>{0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}));
}

// The progressive spring of the README's worked example (d 1, D 10, G 80000, open ends,
// rows 3:3:10 3:5:10): by hand, straight from L0 = 22 to the first contact at 10 mm and
// 20 N, then the curve through 30 N at 7.75 mm to 40 N at 7 mm, the solid height.
TEST(LoadDiagram, AProfilesLineFollowsItsCoilsClosingOneAfterAnother)
{
    ConvertRequest request;
    request.diameter = "10";
    request.pitch = "3";
    request.profile = "3:3:10 3:5:10";
    request.spring.endType = "open";
    request.spring.wire = "1";
    request.spring.shearModulus = "80000";
    request.spring.height1 = "7.75";
    const ParameterReading reading = readParameters(request);
    ASSERT_TRUE(reading.accepted()) << reading.refusal;
    const LoadDiagram diagram = loadDiagram(*reading.spring);
    ASSERT_EQ(diagram.line.size(), 66U);
    EXPECT_DOUBLE_EQ(diagram.line.front().height, 22);
    EXPECT_NEAR(diagram.line[1].height, 10, 1e-9);
    EXPECT_NEAR(diagram.line[1].load, 20, 1e-9);
    EXPECT_NEAR(diagram.line[33].height, 7.75, 1e-9);
    EXPECT_NEAR(diagram.line[33].load, 30, 1e-9);
    EXPECT_NEAR(diagram.line.back().height, 7, 1e-9);
    EXPECT_NEAR(diagram.line.back().load, 40, 1e-9);
    ASSERT_FALSE(diagram.marks.empty());
    EXPECT_EQ(diagram.marks.front().label, "F1=30 N");
}

} // namespace
} // namespace quelix::form

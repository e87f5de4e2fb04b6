#include "conversion/preview_picture.h"
#include "conversion/preview_projection.h"
#include "conversion/spring_geometry.h"
#include "conversion/wire_outline.h"

#include "tests/support/conversion_run.h"
#include "tests/support/dxf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quelix {
namespace {

constexpr double kTolerance = 0.25;
// How far a simplified point may stray: half the grid's diagonal.
const double kStray = kTolerance * std::numbers::sqrt2 / 2 + 1e-9;

PreviewRequest requestFor(const ConvertRequest& fields)
{
    PreviewRequest request;
    request.fields = fields;
    request.rects = {PixelRect{0, 0, 400, 400}, PixelRect{10, 20, 300, 500}, PixelRect{0, 0, 640, 360}};
    request.angles = {-35, 25};
    request.tolerance = kTolerance;
    return request;
}

ConvertRequest fields(
    std::string diameter, std::string pitch, std::string turns, std::string dD = "0", std::string dP = "0")
{
    ConvertRequest request;
    request.diameter = std::move(diameter);
    request.pitch = std::move(pitch);
    request.turns = std::move(turns);
    request.diameterIncrement = std::move(dD);
    request.pitchIncrement = std::move(dP);
    return request;
}

double distance(Point2 a, Point2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::vector<Point2> endpoints(const std::vector<Segment>& segments)
{
    std::vector<Point2> points;
    for (const Segment& segment : segments) {
        points.push_back(segment.from);
        points.push_back(segment.to);
    }
    return points;
}

// The largest distance from a point of `from` to the nearest point of `to`.
double farthestFromNearest(const std::vector<Point2>& from, const std::vector<Point2>& to)
{
    double farthest = 0;
    for (const Point2& a : from) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const Point2& b : to)
            nearest = std::min(nearest, distance(a, b));
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

class PreviewOfTheFile : public test::ConversionRun { };

// The preview against the file a run writes with the same fields, read back by dxflib.
TEST_F(PreviewOfTheFile, ShowsTheNumbersOfTheWrittenFile)
{
    struct Case {
        std::string name;
        ConvertRequest fields;
        WindingDirection direction;
    };
    const Case cases[] = {
        {"D 10, P 2, one turn", fields("10", "2", "1"), WindingDirection::Right},
        {"left, growing, fractional turns", fields("8", "1.5", "2.5", "1", "0.25"), WindingDirection::Left},
        {"negative increments", fields("10", "3", "3", "-4", "-1"), WindingDirection::Right},
        {"negative diameter and pitch", fields("-6", "-2", "1.25"), WindingDirection::Left},
        {"a single vertex", fields("10", "2", "0"), WindingDirection::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertRequest request = c.fields;
        request.direction = c.direction;
        request.directory = dir().string();
        request.fileName = "helix";
        ASSERT_TRUE(run(request));
        const test::DxfDrawing file = test::readDxf(dir() / "helix.dxf");
        const PreviewPicture picture = drawPreview(requestFor(request));
        ASSERT_EQ(picture.refusal, "");

        // The parts beside the helix: the same numbers, to the last bit.
        ASSERT_EQ(file.lines.size(), 3u);
        ASSERT_EQ(file.circleRadii.size(), 1u);
        EXPECT_EQ(picture.geometry.crossStart, file.lines[0].start.x);
        EXPECT_EQ(picture.geometry.crossEnd, file.lines[0].end.x);
        EXPECT_EQ(picture.geometry.crossEnd, file.lines[1].start.y);
        EXPECT_EQ(picture.geometry.crossStart, file.lines[1].end.y);
        EXPECT_EQ(picture.geometry.baseRadius, file.circleRadii[0]);
        EXPECT_EQ(picture.geometry.axisTop, file.lines[2].end.z);

        ASSERT_EQ(file.polylines.size(), 1u);
        const std::vector<test::Point3>& vertices = file.polylines[0].vertices;
        const HelixFigures& figures = picture.figures;
        ASSERT_EQ(figures.vertexCount, vertices.size());
        EXPECT_EQ(figures.totalHeight, vertices.back().z);
        EXPECT_NEAR(std::abs(figures.finalDiameter) / 2, std::hypot(vertices.back().x, vertices.back().y),
            1e-12 * std::abs(figures.finalDiameter));
        double length = 0;
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            length += std::hypot(vertices[i].x - vertices[i - 1].x, vertices[i].y - vertices[i - 1].y,
                vertices[i].z - vertices[i - 1].z);
        }
        // Summed from the radii and heights, not from each segment: the same to the digits shown.
        EXPECT_NEAR(figures.length, length, 1e-12 * length);
        if (vertices.size() > 1) {
            // The rise per turn at the end, from the last step of the file's own heights.
            const double step = 5.0 / 360;
            const double lastRise = (vertices.back().z - vertices[vertices.size() - 2].z) / step;
            const double pitchIncrement = std::stod(request.pitchIncrement);
            EXPECT_NEAR(figures.finalPitch, lastRise + pitchIncrement * step, 1e-9 * (1 + std::abs(lastRise)));
        }

        for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
            SCOPED_TRACE(view);
            const ViewPicture& shown = picture.views[view];
            const auto toPixels = [&](const test::Point3& p) {
                return shown.fit.toPixels(projectPoint({p.x, p.y, p.z}, static_cast<PreviewView>(view), {-35, 25}));
            };
            // Each vertex of the file is drawn, and nothing is drawn where the file has none.
            std::vector<Point2> filePixels;
            filePixels.reserve(vertices.size());
            for (const test::Point3& vertex : vertices)
                filePixels.push_back(toPixels(vertex));
            const std::vector<Point2> drawn = endpoints(shown.helix);
            EXPECT_LE(farthestFromNearest(filePixels, drawn), kStray);
            EXPECT_LE(farthestFromNearest(drawn, filePixels), kStray);
            // The cross lines and the axis are the file's lines, seen in the view.
            ASSERT_EQ(shown.crossAndAxis.size(), 3u);
            for (std::size_t line = 0; line < 3; ++line) {
                EXPECT_EQ(shown.crossAndAxis[line].front(), toPixels(file.lines[line].start));
                EXPECT_EQ(shown.crossAndAxis[line].back(), toPixels(file.lines[line].end));
            }
        }
        // From above, the base circle has the file's radius about the axis.
        const ViewPicture& top = picture.views[static_cast<std::size_t>(PreviewView::Top)];
        const Point2 axis = top.fit.toPixels({0, 0});
        for (const Point2& point : top.baseCircle)
            EXPECT_NEAR(distance(point, axis), std::abs(file.circleRadii[0]) * top.fit.scale(), 1e-9);
    }
}

TEST(Preview, ViewsFitTheirRectanglesWhateverTheSize)
{
    struct Case {
        std::string name;
        ConvertRequest fields;
    };
    const Case cases[] = {
        {"D 10, P 2, one turn", fields("10", "2", "1")},
        {"very small diameter", fields("1e-9", "2e-9", "3")},
        {"very small diameter, tall coil", fields("1e-9", "5", "40")},
        {"very large diameter", fields("1e12", "1", "1.5")},
        {"huge numbers", fields("1e150", "1e150", "2", "1e149", "1e148")},
        {"diameter shrinking through zero", fields("10", "2", "5", "-4")},
        {"pitch turning back below zero", fields("10", "2", "4", "0", "-1")},
        {"negative diameter, pitch and turns", fields("-10", "-2", "-1")},
        {"quarter turn", fields("10", "2", "0.25")},
        {"ten thousand turns", fields("10", "2", "10000", "0.001", "0.0001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewRequest request = requestFor(c.fields);
        const PreviewPicture picture = drawPreview(request);
        ASSERT_EQ(picture.refusal, "");
        for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
            SCOPED_TRACE(view);
            const ViewPicture& shown = picture.views[view];
            const PixelRect& rect = request.rects[view];
            std::vector<Point2> points = endpoints(shown.helix);
            for (const auto& line : shown.crossAndAxis)
                points.insert(points.end(), line.begin(), line.end());
            points.insert(points.end(), shown.baseCircle.begin(), shown.baseCircle.end());

            double left = rect.left + rect.width;
            double right = rect.left;
            double top = rect.top + rect.height;
            double bottom = rect.top;
            for (const Point2& point : points) {
                left = std::min(left, point.x);
                right = std::max(right, point.x);
                top = std::min(top, point.y);
                bottom = std::max(bottom, point.y);
            }
            // Inside the margin, give or take the simplification's grid.
            EXPECT_GE(left, rect.left + request.margin - kStray);
            EXPECT_LE(right, rect.left + rect.width - request.margin + kStray);
            EXPECT_GE(top, rect.top + request.margin - kStray);
            EXPECT_LE(bottom, rect.top + rect.height - request.margin + kStray);
            // Filling the room one way or the other. Turned, the coil is fitted in the
            // sphere it turns in, which fills the room's smaller side, so it may fill less.
            const double roomAcross = rect.width - 2 * request.margin;
            const double roomUp = rect.height - 2 * request.margin;
            if (view == 2) {
                EXPECT_GE(std::max(right - left, bottom - top) / std::min(roomAcross, roomUp), 0.6);
            } else {
                EXPECT_GE(std::max((right - left) / roomAcross, (bottom - top) / roomUp), 0.98);
            }
        }
        // From above, the axis is in the middle.
        const ViewPicture& top = picture.views[0];
        EXPECT_EQ(top.fit.toPixels({0, 0}), (Point2{200, 200}));
    }
}

TEST(Preview, ADrawingTooSmallForAnyScaleStaysOnThePicture)
{
    for (const ConvertRequest& request : {fields("1e-320", "1e-320", "3"), fields("1e-320", "5", "1")}) {
        const PreviewPicture picture = drawPreview(requestFor(request));
        ASSERT_EQ(picture.refusal, "");
        for (const ViewPicture& view : picture.views) {
            EXPECT_TRUE(std::isfinite(view.fit.scale()));
            for (const Point2& point : endpoints(view.helix))
                EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
            for (const Point2& point : view.baseCircle)
                EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
        }
    }
}

// Segments in pixels, found by where they lie: a grid of cells, each listing the segments
// that pass near it.
class SegmentIndex {
public:
    SegmentIndex(std::vector<Segment> segments, double reach)
        : segments_(std::move(segments))
        , cell_(std::max(reach, 0.5))
    {
        for (std::size_t index = 0; index < segments_.size(); ++index) {
            const Segment& s = segments_[index];
            const auto [x0, x1] = std::minmax(s.from.x, s.to.x);
            const auto [y0, y1] = std::minmax(s.from.y, s.to.y);
            for (long cx = key(x0 - reach); cx <= key(x1 + reach); ++cx) {
                for (long cy = key(y0 - reach); cy <= key(y1 + reach); ++cy)
                    cells_[pack(cx, cy)].push_back(index);
            }
        }
    }
    // The distance from `point` to the nearest segment, or infinity beyond the reach.
    double nearest(Point2 point) const
    {
        double best = std::numeric_limits<double>::infinity();
        const auto found = cells_.find(pack(key(point.x), key(point.y)));
        if (found == cells_.end())
            return best;
        for (const std::size_t index : found->second)
            best = std::min(best, toSegment(point, segments_[index]));
        return best;
    }
    const std::vector<Segment>& segments() const { return segments_; }

private:
    long key(double value) const { return std::lround(std::floor(value / cell_)); }
    static std::uint64_t pack(long x, long y)
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 | static_cast<std::uint32_t>(y);
    }
    static double toSegment(Point2 p, const Segment& s)
    {
        const double dx = s.to.x - s.from.x;
        const double dy = s.to.y - s.from.y;
        const double squared = dx * dx + dy * dy;
        const double along
            = squared > 0 ? std::clamp(((p.x - s.from.x) * dx + (p.y - s.from.y) * dy) / squared, 0.0, 1.0) : 0.0;
        return distance(p, {s.from.x + along * dx, s.from.y + along * dy});
    }
    std::vector<Segment> segments_;
    double cell_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

// The largest distance from the ends, the middle and the quarters of `from`'s segments to
// the nearest of `to`'s.
double farthestSegmentPoint(const std::vector<Segment>& from, const SegmentIndex& to)
{
    double farthest = 0;
    for (const Segment& s : from) {
        for (const double along : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            farthest = std::max(
                farthest, to.nearest({s.from.x + along * (s.to.x - s.from.x), s.from.y + along * (s.to.y - s.from.y)}));
        }
    }
    return farthest;
}

// Every vertex projected into a view and joined: the picture the preview stands for.
std::vector<Segment> exactProjection(const PreviewPicture& picture, PreviewView view, const ViewAngles& angles)
{
    const ViewFit& fit = picture.views[static_cast<std::size_t>(view)].fit;
    std::vector<Segment> segments;
    Point2 previous{};
    const std::optional<SpringCentreLine> spring
        = picture.spring ? std::optional<SpringCentreLine>(*picture.spring) : std::nullopt;
    for (std::size_t k = 0; k < picture.figures.vertexCount; ++k) {
        const Point3 vertex = spring
            ? spring->vertex(k)
            : helixVertex(picture.parameters, static_cast<std::int32_t>(k * kVertexStepDegrees));
        const Point2 pixel = fit.toPixels(projectPoint(vertex, view, angles));
        if (k > 0)
            segments.push_back({previous, pixel});
        previous = pixel;
    }
    return segments;
}

// A spring of wire 1 with these ends, mean diameter, pitch, active coils, diameter
// increment, dead coils and transition.
ConvertRequest spring(std::string ends, std::string diameter, std::string pitch, std::string turns,
    std::string increment, std::string deadCoils, std::string transition)
{
    ConvertRequest request = fields(std::move(diameter), std::move(pitch), std::move(turns), std::move(increment));
    request.spring.endType = std::move(ends);
    request.spring.wire = "1";
    request.spring.deadCoils = std::move(deadCoils);
    request.spring.transition = std::move(transition);
    return request;
}

TEST(Preview, DrawsEachViewWithinAQuarterPixelOfTheExactProjection)
{
    struct Case {
        std::string name;
        ConvertRequest fields;
        double side; // of each view's square, in pixels
        ViewAngles angles;
    };
    const Case cases[] = {
        {"the largest coil", fields("10", "2", "10000", "0.5", "0.01"), 300, {-35, 25}},
        {"many turns of one diameter, fractional", fields("10", "2", "1000.3"), 300, {120, -60}},
        {"a coil that shrinks through its axis and falls back", fields("40", "5", "300", "-0.3", "-0.02"), 400,
            {10, 80}},
        {"a few large turns", fields("10", "2", "3.7", "1", "0.1"), 800, {-35, 0}},
        {"a spring of many coils", spring("closed-ground", "10", "3", "2000", "0", "1", "90"), 300, {-35, 25}},
        {"a conical spring, three dead coils", spring("closed", "20", "6", "200", "0.05", "3", "360"), 400, {30, 10}},
        {"a spring without transitions", spring("closed", "8", "2.5", "150.4", "0", "2", "0"), 600, {-35, 25}},
        {"an open spring", spring("open-ground", "10", "3", "400", "-0.01", "1", "90"), 300, {0, 90}},
        {"a conical spring of a few coils", spring("closed-ground", "10", "3", "6", "0.5", "1", "90"), 300, {-35, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewRequest request = requestFor(c.fields);
        request.rects
            = {PixelRect{0, 0, c.side, c.side}, PixelRect{0, 0, c.side, c.side}, PixelRect{0, 0, c.side, c.side}};
        request.angles = c.angles;
        const PreviewPicture picture = drawPreview(request);
        ASSERT_EQ(picture.refusal, "");
        for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
            SCOPED_TRACE(view);
            const std::vector<Segment>& drawn = picture.views[view].helix;
            const std::vector<Segment> exact = exactProjection(picture, static_cast<PreviewView>(view), c.angles);
            EXPECT_LE(farthestSegmentPoint(exact, SegmentIndex(drawn, kTolerance)), kTolerance);
            EXPECT_LE(farthestSegmentPoint(drawn, SegmentIndex(exact, kTolerance)), kTolerance);
        }
        if (!picture.spring)
            continue;
        // The wire's outline drawn stays within the tolerance of the outline around every
        // vertex (its envelope).
        const ViewFit& fit = picture.views[static_cast<std::size_t>(PreviewView::Front)].fit;
        const SpringCentreLine line(*picture.spring);
        std::vector<Point2> front;
        for (std::size_t k = 0; k < line.vertexCount(); ++k)
            front.push_back(projectPoint(line.vertex(k), PreviewView::Front));
        const WireOutline outline = wireOutline(front, 1, 0, picture.geometry.axisTop);
        std::vector<Segment> exactOutline;
        for (const std::vector<Point2>& run : outline.runs) {
            for (std::size_t k = 1; k < run.size(); ++k)
                exactOutline.push_back({fit.toPixels(run[k - 1]), fit.toPixels(run[k])});
        }
        const std::vector<Segment>& drawnOutline
            = picture.views[static_cast<std::size_t>(PreviewView::Front)].wireOutline;
        if (fit.toPixelLength(0.5) <= kTolerance) {
            // A wire no wider than the tolerance on each side is the centre line's to draw:
            // its outline lies within it of the line drawn within it of the exact one.
            EXPECT_TRUE(drawnOutline.empty());
            const std::vector<Segment>& drawnLine = picture.views[static_cast<std::size_t>(PreviewView::Front)].helix;
            EXPECT_LE(farthestSegmentPoint(exactOutline, SegmentIndex(drawnLine, 1.0)), 2 * kTolerance);
            continue;
        }
        ASSERT_FALSE(drawnOutline.empty());
        EXPECT_LE(farthestSegmentPoint(drawnOutline, SegmentIndex(exactOutline, 1.0)), kTolerance);
    }
}

TEST(Preview, ADrawingOfTheSmallestNormalSizesLooksAsAtAnyOtherSize)
{
    // Coordinates of about 1e-307 need about 1e309 pixels per unit, beyond a double; the
    // picture is still that of the same coil at a size of 1.
    const PreviewPicture tiny = drawPreview(requestFor(fields("1e-307", "1e-307", "3")));
    const PreviewPicture usual = drawPreview(requestFor(fields("1", "1", "3")));
    ASSERT_EQ(tiny.refusal, "");
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        SCOPED_TRACE(view);
        const std::vector<Point2> drawn = endpoints(tiny.views[view].helix);
        const std::vector<Point2> expected = endpoints(usual.views[view].helix);
        ASSERT_EQ(drawn.size(), expected.size());
        ASSERT_FALSE(drawn.empty());
        for (std::size_t point = 0; point < drawn.size(); ++point)
            EXPECT_LE(distance(drawn[point], expected[point]), 1e-6);
        EXPECT_LE(farthestFromNearest(tiny.views[view].baseCircle, usual.views[view].baseCircle), 1e-6);
    }
    EXPECT_NEAR(tiny.figures.length, usual.figures.length * 1e-307, 1e-12 * usual.figures.length * 1e-307);
}

TEST(Preview, ASimplifiedPolylineStaysWithinItsToleranceAndDropsRepeats)
{
    struct Case {
        std::string name;
        std::vector<Point2> points;
        std::size_t mostSegments;
    };
    const auto circles = [](int turns, double radius, double growth) {
        std::vector<Point2> points;
        for (int i = 0; i <= 72 * turns; ++i) {
            const double angle = i * 5 * std::numbers::pi / 180;
            const double r = radius + growth * i;
            points.push_back({100 + r * std::cos(angle), 100 + r * std::sin(angle)});
        }
        return points;
    };
    std::vector<Point2> dense;
    for (int i = 0; i <= 10000; ++i)
        dense.push_back({i * 0.001, 5.0});
    const Case cases[] = {
        {"one turn keeps every vertex", circles(1, 80, 0), 72},
        {"a thousand turns on one circle draw one", circles(1000, 80, 0), 72 + 72},
        {"a spiral keeps its turns", circles(20, 10, 0.05), std::size_t{72} * 20},
        {"points closer than the grid", dense, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolylineSimplifier simplifier(kTolerance);
        for (const Point2& point : c.points)
            simplifier.add(point);
        const std::vector<Point2> drawn = endpoints(simplifier.segments());
        EXPECT_LE(simplifier.segments().size(), c.mostSegments);
        EXPECT_GE(simplifier.segments().size(), std::min<std::size_t>(c.mostSegments, 40));
        EXPECT_LE(farthestFromNearest(c.points, drawn), kStray);
        EXPECT_LE(farthestFromNearest(drawn, c.points), kStray);
    }
}

// The preview refuses what a run refuses, with the same message.
class PreviewRefusal : public test::ConversionRun { };

TEST_F(PreviewRefusal, IsTheRefusalOfARun)
{
    const ConvertRequest cases[] = {
        fields("", "2", "1"),
        fields("10", "0", "1"),
        fields("10", "abc", "1"),
        fields("1e999", "2", "1"),
        fields("10", "2", "1", "0", "-1e999"),
        fields("10", "2", "10001"),
        fields("1.7e308", "2", "1"),
        fields("10", "1e308", "2"),
        fields("10", "2", "1000", "0", "1e306"),
    };
    for (ConvertRequest request : cases) {
        SCOPED_TRACE(request.diameter + " " + request.pitch + " " + request.turns + " " + request.pitchIncrement);
        request.directory = dir().string();
        request.fileName = "helix";
        EXPECT_FALSE(run(request));
        ASSERT_FALSE(messages.empty());
        const PreviewPicture picture = drawPreview(requestFor(request));
        EXPECT_EQ(picture.refusal, messages.back());
        EXPECT_EQ(picture.figures.vertexCount, 0u);
        EXPECT_TRUE(picture.views[0].helix.empty());
    }
}

} // namespace
} // namespace quelix

#include "conversion/preview_projection.h"

#include "conversion/messages.h"
#include "conversion/request_check.h"
#include "conversion/spring_geometry.h"
#include "conversion/wire_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quelix {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;
// The base circle as a polyline of one-degree steps: it strays from the true circle by
// less than a ten-thousandth of its radius.
constexpr int kCircleSteps = 360;

bool isFinite(const Point3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Half the distance from low to high, without overflow for any finite pair.
double halfSpan(double low, double high)
{
    return high / 2 - low / 2;
}

double midpoint(double low, double high)
{
    return low / 2 + high / 2;
}

// hypot for values up to the largest double, without overflow on the way.
double safeHypot(double a, double b)
{
    const double largest = std::max(std::abs(a), std::abs(b));
    if (largest == 0)
        return 0;
    const double length = largest * std::hypot(a / largest, b / largest);
    return std::isfinite(length) ? length : std::numeric_limits<double>::max();
}

// What the views must show, gathered over every part of the drawing.
struct Extent {
    double maxAbsX = 0; // the front view's half width
    double maxAbsXY = 0; // the top view's half width and height
    double maxRadius = 0; // the distance from the axis, for the turned view
    double minZ = 0;
    double maxZ = 0;

    void add(const Point3& p)
    {
        maxAbsX = std::max(maxAbsX, std::abs(p.x));
        maxAbsXY = std::max({maxAbsXY, std::abs(p.x), std::abs(p.y)});
        maxRadius = std::max(maxRadius, safeHypot(p.x, p.y));
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

// The polyline an accepted reading draws, as the file has it: the helix, or the spring's
// centre line.
class DrawnLine {
public:
    explicit DrawnLine(const ParameterReading& reading)
        : parameters_(reading.parameters)
    {
        if (reading.spring) {
            spring_.emplace(*reading.spring);
            geometry_ = springDrawingGeometry(*reading.spring);
            count_ = spring_->vertexCount();
        } else {
            geometry_ = helixGeometry(parameters_);
            count_ = geometry_.vertexCount();
        }
    }
    const HelixGeometry& geometry() const { return geometry_; }
    std::size_t count() const { return count_; }
    Point3 vertex(std::size_t index) const
    {
        return spring_ ? spring_->vertex(index)
                       : helixVertex(parameters_, static_cast<std::int32_t>(index) * kVertexStepDegrees);
    }
    template <typename Visit> void forEach(Visit visit) const
    {
        for (std::size_t index = 0; index < count_; ++index)
            visit(vertex(index));
    }
    // The diameter and the rise per turn at the last vertex.
    double finalDiameter() const
    {
        if (spring_)
            return spring_->diameterAt(spring_->totalTurns());
        const double lastAngle = count_ > 0 ? geometry_.lastAngle : 0;
        return parameters_.diameter + ((parameters_.diameterIncrement * lastAngle) / 360);
    }
    double finalPitch() const
    {
        if (spring_)
            return spring_->pitchAt(spring_->totalTurns());
        const double lastAngle = count_ > 0 ? geometry_.lastAngle : 0;
        return parameters_.pitch + 2 * parameters_.pitchIncrement * (lastAngle / 360);
    }

private:
    HelixParameters parameters_;
    std::optional<SpringCentreLine> spring_;
    HelixGeometry geometry_;
    std::size_t count_ = 0;
};

} // namespace

Point2 projectPoint(const Point3& point, PreviewView view, const ViewAngles& angles)
{
    switch (view) {
    case PreviewView::Top:
        return {point.x, point.y};
    case PreviewView::Front:
        return {point.x, point.z};
    case PreviewView::Turned:
        break;
    }
    const double azimuth = angles.azimuthDegrees * kDegrees;
    const double elevation = angles.elevationDegrees * kDegrees;
    const double across = point.x * std::cos(azimuth) - point.y * std::sin(azimuth);
    const double depth = point.x * std::sin(azimuth) + point.y * std::cos(azimuth);
    return {across, point.z * std::cos(elevation) + depth * std::sin(elevation)};
}

ViewFit::ViewFit(Point2 centre, double halfWidth, double halfHeight, const PixelRect& rect, double margin)
    : centre_(centre)
    , pixelCentre_{rect.left + rect.width / 2, rect.top + rect.height / 2}
{
    const double roomAcross = std::max(rect.width - 2 * margin, 1.0) / 2;
    const double roomUp = std::max(rect.height - 2 * margin, 1.0) / 2;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double scaleAcross = halfWidth > 0 ? roomAcross / halfWidth : kNone;
    const double scaleUp = halfHeight > 0 ? roomUp / halfHeight : kNone;
    scale_ = std::min(scaleAcross, scaleUp);
    if (scale_ == kNone)
        scale_ = 1.0;
    // A drawing smaller than the smallest normal double would need an infinite scale.
    scale_ = std::min(scale_, std::numeric_limits<double>::max());
}

PolylineSimplifier::PolylineSimplifier(double tolerance)
    : tolerance_(tolerance)
{
}

std::size_t PolylineSimplifier::SegmentHash::operator()(const SegmentKey& key) const
{
    const auto bits = [](std::int32_t value) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)); };
    std::uint64_t hash = (bits(key.from.x) << 32 | bits(key.from.y)) * 0x9E3779B97F4A7C15ULL;
    hash ^= (bits(key.to.x) << 32 | bits(key.to.y)) + 0x7F4A7C159E3779B9ULL + (hash << 6) + (hash >> 2);
    return static_cast<std::size_t>(hash);
}

PolylineSimplifier::Cell PolylineSimplifier::cellOf(Point2 pixel) const
{
    // Far outside any picture, points are only clamped: they stay off the picture.
    constexpr double kLimit = 1e9;
    const auto cell = [&](double value) {
        const double rounded = std::round(value / tolerance_);
        return std::isnan(rounded) ? 0 : static_cast<std::int32_t>(std::clamp(rounded, -kLimit, kLimit));
    };
    return {cell(pixel.x), cell(pixel.y)};
}

void PolylineSimplifier::add(Point2 pixel)
{
    const Cell cell = cellOf(pixel);
    if (!hasLast_) {
        hasLast_ = true;
        last_ = cell;
        return;
    }
    if (cell == last_)
        return;
    SegmentKey key{last_, cell};
    if (key.to.x < key.from.x || (key.to.x == key.from.x && key.to.y < key.from.y))
        std::swap(key.from, key.to);
    if (seen_.insert(key).second) {
        const auto point = [&](Cell c) { return Point2{c.x * tolerance_, c.y * tolerance_}; };
        segments_.push_back({point(last_), point(cell)});
    }
    last_ = cell;
}

HelixFigures helixFigures(const ParameterReading& reading)
{
    const DrawnLine line(reading);
    HelixFigures figures;
    figures.vertexCount = line.count();
    bool first = true;
    Point3 previous;
    line.forEach([&](const Point3& vertex) {
        if (!first)
            figures.length += std::hypot(vertex.x - previous.x, vertex.y - previous.y, vertex.z - previous.z);
        first = false;
        previous = vertex;
    });
    figures.totalHeight = figures.vertexCount > 0 ? previous.z : 0.0;
    figures.finalDiameter = line.finalDiameter();
    figures.finalPitch = line.finalPitch();
    return figures;
}

PreviewPicture drawPreview(const PreviewRequest& request)
{
    PreviewPicture picture;
    const ParameterReading reading = readParameters(request.fields);
    if (!reading.accepted()) {
        picture.refusal = reading.refusal;
        return picture;
    }
    const DrawnLine drawn(reading);
    const HelixGeometry& g = drawn.geometry();
    picture.parameters = reading.parameters;
    picture.geometry = g;
    picture.spring = reading.spring;
    picture.warnings = reading.warnings;
    if (reading.spring)
        picture.springFigures = springFigures(*reading.spring);
    const std::size_t count = drawn.count();

    const auto tooLarge = [&picture] {
        picture = {};
        picture.refusal = messages::kCoordinatesTooLarge;
        return picture;
    };
    const double numbers[] = {g.crossStart, g.crossEnd, g.baseRadius, g.axisTop, g.textHeight};
    if (!std::all_of(std::begin(numbers), std::end(numbers), [](double v) { return std::isfinite(v); })
        || !std::all_of(g.labelBaselines.begin(), g.labelBaselines.end(), [](double v) { return std::isfinite(v); }))
        return tooLarge();

    // The parts beside the helix, in the drawing's coordinates.
    const std::vector<std::vector<Point3>> crossAndAxis = {
        {{g.crossStart, 0, 0}, {g.crossEnd, 0, 0}},
        {{0, g.crossEnd, 0}, {0, g.crossStart, 0}},
        {{0, 0, 0}, {0, 0, g.axisTop}},
    };
    std::vector<Point3> circle;
    for (int step = 0; step <= kCircleSteps; ++step) {
        const double angle = (step % kCircleSteps) * (360.0 / kCircleSteps) * kDegrees;
        circle.push_back({g.baseRadius * std::cos(angle), g.baseRadius * std::sin(angle), 0});
    }

    // First pass: how far the drawing reaches, and the figures.
    Extent extent;
    for (const auto& line : crossAndAxis) {
        for (const Point3& point : line)
            extent.add(point);
    }
    extent.add({g.baseRadius, 0, 0});
    bool finite = true;
    bool first = true;
    Point3 previous;
    HelixFigures& figures = picture.figures;
    drawn.forEach([&](const Point3& vertex) {
        finite = finite && isFinite(vertex);
        extent.add(vertex);
        if (!first)
            figures.length += std::hypot(vertex.x - previous.x, vertex.y - previous.y, vertex.z - previous.z);
        first = false;
        previous = vertex;
    });
    if (!finite)
        return tooLarge();
    figures.vertexCount = count;
    figures.totalHeight = count > 0 ? previous.z : 0.0;
    figures.finalDiameter = drawn.finalDiameter();
    figures.finalPitch = drawn.finalPitch();

    // A spring's wire in the front view, between its seats.
    WireOutline outline;
    if (reading.spring) {
        std::vector<Point2> front;
        front.reserve(count);
        drawn.forEach([&](const Point3& vertex) { front.push_back(projectPoint(vertex, PreviewView::Front)); });
        outline = wireOutline(front, reading.spring->wireDiameter, 0.0, g.axisTop);
        for (const auto* side : {&outline.left, &outline.right}) {
            for (const Point2& point : *side)
                extent.add({point.x, 0, point.y});
        }
    }

    // Each view centred on the axis.
    const double midZ = midpoint(extent.minZ, extent.maxZ);
    const double halfZ = halfSpan(extent.minZ, extent.maxZ);
    const auto rect = [&](PreviewView view) { return request.rects[static_cast<std::size_t>(view)]; };
    const double sphere = safeHypot(extent.maxRadius, halfZ);
    const std::array<ViewFit, kPreviewViewCount> fits = {
        ViewFit({0, 0}, extent.maxAbsXY, extent.maxAbsXY, rect(PreviewView::Top), request.margin),
        ViewFit({0, midZ}, extent.maxAbsX, halfZ, rect(PreviewView::Front), request.margin),
        ViewFit(projectPoint({0, 0, midZ}, PreviewView::Turned, request.angles), sphere, sphere,
            rect(PreviewView::Turned), request.margin),
    };

    // Second pass: the helix in each view's pixels.
    std::array<PolylineSimplifier, kPreviewViewCount> helix = {PolylineSimplifier(request.tolerance),
        PolylineSimplifier(request.tolerance), PolylineSimplifier(request.tolerance)};
    const auto toPixels = [&](const Point3& point, std::size_t view) {
        return fits[view].toPixels(projectPoint(point, static_cast<PreviewView>(view), request.angles));
    };
    drawn.forEach([&](const Point3& vertex) {
        for (std::size_t view = 0; view < kPreviewViewCount; ++view)
            helix[view].add(toPixels(vertex, view));
    });
    const auto front = static_cast<std::size_t>(PreviewView::Front);
    PolylineSimplifier wire(request.tolerance);
    const auto addSide = [&](const std::vector<Point2>& side, const std::vector<bool>& inside) {
        wire.breakLine();
        for (std::size_t i = 0; i < side.size(); ++i) {
            if (inside[i])
                wire.breakLine();
            else
                wire.add(fits[front].toPixels(side[i]));
        }
    };
    addSide(outline.left, outline.leftInside);
    addSide(outline.right, outline.rightInside);
    picture.views[front].wireOutline = wire.segments();

    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        ViewPicture& out = picture.views[view];
        out.fit = fits[view];
        out.helix = helix[view].segments();
        if (count == 1) {
            // A single vertex is a dot.
            const Point2 dot = toPixels(previous, view);
            out.helix.push_back({dot, dot});
        }
        for (const auto& line : crossAndAxis) {
            std::vector<Point2>& pixels = out.crossAndAxis.emplace_back();
            for (const Point3& point : line)
                pixels.push_back(toPixels(point, view));
        }
        for (const Point3& point : circle)
            out.baseCircle.push_back(toPixels(point, view));
    }
    return picture;
}

} // namespace quelix

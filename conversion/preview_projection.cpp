#include "conversion/preview_projection.h"

#include "conversion/helix_sampling.h"
#include "conversion/messages.h"
#include "conversion/parameter_reading.h"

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
    const double larger = std::max(halfWidth, halfHeight);
    if (!(larger > 0) || !std::isfinite(larger))
        return;
    // The halves brought near 1 first, so that the scale of a tiny drawing is a double.
    exponent_ = -std::ilogb(larger);
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double scaleAcross = halfWidth > 0 ? roomAcross / std::ldexp(halfWidth, exponent_) : kNone;
    const double scaleUp = halfHeight > 0 ? roomUp / std::ldexp(halfHeight, exponent_) : kNone;
    scale_ = std::min(scaleAcross, scaleUp);
}

double ViewFit::scale() const
{
    return std::min(std::ldexp(scale_, exponent_), std::numeric_limits<double>::max());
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

PreviewPicture drawPreview(const PreviewRequest& request)
{
    PreviewPicture picture;
    const ParameterReading reading = readParameters(request.fields);
    if (!reading.accepted()) {
        picture.refusal = reading.refusal;
        return picture;
    }
    const HelixParameters& p = reading.parameters;
    const HelixGeometry g = helixGeometry(p);
    picture.parameters = p;
    picture.geometry = g;
    const std::size_t count = g.vertexCount();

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

    // How far the drawing reaches, and the figures.
    Extent extent;
    for (const auto& line : crossAndAxis) {
        for (const Point3& point : line)
            extent.add(point);
    }
    extent.add({g.baseRadius, 0, 0});
    const HelixSurvey survey = surveyHelix(p, count);
    if (!survey.finite)
        return tooLarge();
    extent.maxAbsX = std::max(extent.maxAbsX, survey.maxAbsX);
    extent.maxAbsXY = std::max(extent.maxAbsXY, survey.maxAbsXY);
    extent.maxRadius = std::max(extent.maxRadius, survey.maxRadius);
    extent.minZ = std::min(extent.minZ, survey.minZ);
    extent.maxZ = std::max(extent.maxZ, survey.maxZ);
    HelixFigures& figures = picture.figures;
    figures.vertexCount = count;
    figures.length = survey.length;
    const Point3 previous = survey.lastVertex;
    const double lastAngle = count > 0 ? g.lastAngle : 0;
    figures.totalHeight = count > 0 ? previous.z : 0.0;
    figures.finalDiameter = p.diameter + ((p.diameterIncrement * lastAngle) / 360);
    figures.finalPitch = p.pitch + 2 * p.pitchIncrement * (lastAngle / 360);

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

    // The helix in each view's pixels: only the turns and vertices the view can show.
    const auto toPixels = [&](const Point3& point, std::size_t view) {
        return fits[view].toPixels(projectPoint(point, static_cast<PreviewView>(view), request.angles));
    };
    const std::array<double, kPreviewViewCount> riseWeights
        = {0.0, 1.0, std::cos(request.angles.elevationDegrees * kDegrees)};
    std::array<std::vector<Segment>, kPreviewViewCount> helix;
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        const ViewFit& fit = fits[view];
        const ViewSampling sampling{
            [&fit](double length) { return fit.toPixelLength(length); }, riseWeights[view], request.tolerance};
        for (const std::vector<std::size_t>& polyline : sampleHelix(p, count, sampling)) {
            Point2 from{};
            for (std::size_t index = 0; index < polyline.size(); ++index) {
                const Point2 to
                    = toPixels(helixVertex(p, static_cast<std::int32_t>(polyline[index] * kVertexStepDegrees)), view);
                if (index > 0)
                    helix[view].push_back({from, to});
                from = to;
            }
        }
    }

    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        ViewPicture& out = picture.views[view];
        out.fit = fits[view];
        out.helix = std::move(helix[view]);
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

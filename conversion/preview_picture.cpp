#include "conversion/preview_picture.h"

#include "conversion/messages.h"
#include "conversion/parameter_reading.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace quelix {
namespace {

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

template <typename Visit> void forEachVertex(const HelixParameters& parameters, std::size_t count, Visit visit)
{
    for (std::size_t k = 0; k < count; ++k)
        visit(helixVertex(parameters, static_cast<std::int32_t>(k) * kVertexStepDegrees));
}

bool geometryIsFinite(const HelixGeometry& g)
{
    const auto finite = [](double v) { return std::isfinite(v); };
    const double numbers[] = {g.crossStart, g.crossEnd, g.baseRadius, g.axisTop, g.textHeight};
    return std::all_of(std::begin(numbers), std::end(numbers), finite)
        && std::all_of(g.labelBaselines.begin(), g.labelBaselines.end(), finite);
}

// The parts of the drawing beside the helix, in the drawing's coordinates.
struct Surroundings {
    std::vector<std::vector<Point3>> crossAndAxis;
    std::vector<Point3> baseCircle; // closed: its last point is its first
};

Surroundings surroundingsOf(const HelixGeometry& g)
{
    Surroundings parts;
    parts.crossAndAxis = {
        {{g.crossStart, 0, 0}, {g.crossEnd, 0, 0}},
        {{0, g.crossEnd, 0}, {0, g.crossStart, 0}},
        {{0, 0, 0}, {0, 0, g.axisTop}},
    };
    for (int step = 0; step <= kCircleSteps; ++step) {
        const double angle = (step % kCircleSteps) * (360.0 / kCircleSteps) * kRadiansPerDegree;
        parts.baseCircle.push_back({g.baseRadius * std::cos(angle), g.baseRadius * std::sin(angle), 0});
    }
    return parts;
}

// The first pass over the helix: how far the drawing reaches, and the figures.
struct Survey {
    Extent extent;
    HelixFigures figures;
    Point3 lastVertex;
};

// Empty when a vertex has no finite coordinates.
std::optional<Survey> surveyDrawing(const HelixParameters& p, const HelixGeometry& g, const Surroundings& parts)
{
    Survey survey;
    for (const auto& line : parts.crossAndAxis) {
        for (const Point3& point : line)
            survey.extent.add(point);
    }
    survey.extent.add({g.baseRadius, 0, 0});
    const std::size_t count = g.vertexCount();
    bool finite = true;
    bool first = true;
    HelixFigures& figures = survey.figures;
    forEachVertex(p, count, [&](const Point3& vertex) {
        finite = finite && isFinite(vertex);
        survey.extent.add(vertex);
        if (!first) {
            const Point3& previous = survey.lastVertex;
            figures.length += std::hypot(vertex.x - previous.x, vertex.y - previous.y, vertex.z - previous.z);
        }
        first = false;
        survey.lastVertex = vertex;
    });
    if (!finite)
        return std::nullopt;
    figures.vertexCount = count;
    const std::int32_t lastAngle = count > 0 ? g.lastAngle : 0;
    figures.totalHeight = count > 0 ? survey.lastVertex.z : 0.0;
    figures.finalDiameter = helixDiameter(p, lastAngle);
    figures.finalPitch = p.pitch + 2 * p.pitchIncrement * (lastAngle / 360.0);
    return survey;
}

// Each view centred on the axis and scaled to show everything; the turned view fits the
// sphere around the drawing, so that its scale stays as it turns.
std::array<ViewFit, kPreviewViewCount> fitViews(const Extent& extent, const PreviewRequest& request)
{
    const double midZ = midpoint(extent.minZ, extent.maxZ);
    const double halfZ = halfSpan(extent.minZ, extent.maxZ);
    const auto rect = [&](PreviewView view) { return request.rects[static_cast<std::size_t>(view)]; };
    const double sphere = safeHypot(extent.maxRadius, halfZ);
    return {
        ViewFit({0, 0}, extent.maxAbsXY, extent.maxAbsXY, rect(PreviewView::Top), request.margin),
        ViewFit({0, midZ}, extent.maxAbsX, halfZ, rect(PreviewView::Front), request.margin),
        ViewFit(projectPoint({0, 0, midZ}, PreviewView::Turned, request.angles), sphere, sphere,
            rect(PreviewView::Turned), request.margin),
    };
}

// The second pass over the helix: every part in each view's pixels.
std::array<ViewPicture, kPreviewViewCount> placeInViews(const HelixParameters& p, const HelixGeometry& g,
    const Surroundings& parts, const Survey& survey, const PreviewRequest& request)
{
    const std::array<ViewFit, kPreviewViewCount> fits = fitViews(survey.extent, request);
    const auto toPixels = [&](const Point3& point, std::size_t view) {
        return fits[view].toPixels(projectPoint(point, static_cast<PreviewView>(view), request.angles));
    };
    std::array<PolylineSimplifier, kPreviewViewCount> helix = {PolylineSimplifier(request.tolerance),
        PolylineSimplifier(request.tolerance), PolylineSimplifier(request.tolerance)};
    const std::size_t count = g.vertexCount();
    forEachVertex(p, count, [&](const Point3& vertex) {
        for (std::size_t view = 0; view < kPreviewViewCount; ++view)
            helix[view].add(toPixels(vertex, view));
    });

    std::array<ViewPicture, kPreviewViewCount> views;
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        ViewPicture& out = views[view];
        out.fit = fits[view];
        out.helix = helix[view].segments();
        if (count == 1) {
            // A single vertex is a dot.
            const Point2 dot = toPixels(survey.lastVertex, view);
            out.helix.push_back({dot, dot});
        }
        for (const auto& line : parts.crossAndAxis) {
            std::vector<Point2>& pixels = out.crossAndAxis.emplace_back();
            for (const Point3& point : line)
                pixels.push_back(toPixels(point, view));
        }
        for (const Point3& point : parts.baseCircle)
            out.baseCircle.push_back(toPixels(point, view));
    }
    return views;
}

} // namespace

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
    const Surroundings parts = surroundingsOf(g);
    const std::optional<Survey> survey = geometryIsFinite(g) ? surveyDrawing(p, g, parts) : std::nullopt;
    if (!survey) {
        picture.refusal = messages::kCoordinatesTooLarge;
        return picture;
    }
    picture.parameters = p;
    picture.geometry = g;
    picture.figures = survey->figures;
    picture.views = placeInViews(p, g, parts, *survey, request);
    return picture;
}

} // namespace quelix

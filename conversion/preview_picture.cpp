#include "conversion/preview_picture.h"

#include "conversion/helix_sampling.h"
#include "conversion/messages.h"
#include "conversion/parameter_reading.h"
#include "conversion/spring_geometry.h"
#include "conversion/wire_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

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
    bool isSpring() const { return spring_.has_value(); }
    const HelixParameters& parameters() const { return parameters_; }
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
        return helixDiameter(parameters_, lastAngle());
    }
    double finalPitch() const
    {
        if (spring_)
            return spring_->pitchAt(spring_->totalTurns());
        return parameters_.pitch + 2 * parameters_.pitchIncrement * (lastAngle() / 360.0);
    }

private:
    std::int32_t lastAngle() const { return count_ > 0 ? geometry_.lastAngle : 0; }

    HelixParameters parameters_;
    std::optional<SpringCentreLine> spring_;
    HelixGeometry geometry_;
    std::size_t count_ = 0;
};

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

// Empty when a vertex has no finite coordinates. A helix is surveyed from its formulas
// (surveyHelix()), not by a pass over every vertex with sine and cosine; a spring's
// centre line, which changes its pitch along the way, vertex by vertex.
std::optional<Survey> surveyDrawing(const DrawnLine& drawn, const Surroundings& parts)
{
    const HelixGeometry& g = drawn.geometry();
    Survey survey;
    for (const auto& line : parts.crossAndAxis) {
        for (const Point3& point : line)
            survey.extent.add(point);
    }
    survey.extent.add({g.baseRadius, 0, 0});
    const std::size_t count = drawn.count();
    HelixFigures& figures = survey.figures;
    if (drawn.isSpring()) {
        bool finite = true;
        bool first = true;
        drawn.forEach([&](const Point3& vertex) {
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
    } else {
        const HelixSurvey helix = surveyHelix(drawn.parameters(), count);
        if (!helix.finite)
            return std::nullopt;
        Extent& extent = survey.extent;
        extent.maxAbsX = std::max(extent.maxAbsX, helix.maxAbsX);
        extent.maxAbsXY = std::max(extent.maxAbsXY, helix.maxAbsXY);
        extent.maxRadius = std::max(extent.maxRadius, helix.maxRadius);
        extent.minZ = std::min(extent.minZ, helix.minZ);
        extent.maxZ = std::max(extent.maxZ, helix.maxZ);
        survey.lastVertex = helix.lastVertex;
        figures.length = helix.length;
    }
    figures.vertexCount = count;
    figures.totalHeight = count > 0 ? survey.lastVertex.z : 0.0;
    figures.finalDiameter = drawn.finalDiameter();
    figures.finalPitch = drawn.finalPitch();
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
std::array<ViewPicture, kPreviewViewCount> placeInViews(const DrawnLine& drawn, const Surroundings& parts,
    const WireOutline& outline, const Survey& survey, const PreviewRequest& request)
{
    const std::array<ViewFit, kPreviewViewCount> fits = fitViews(survey.extent, request);
    const auto toPixels = [&](const Point3& point, std::size_t view) {
        return fits[view].toPixels(projectPoint(point, static_cast<PreviewView>(view), request.angles));
    };
    // A helix: only the turns and the vertices each view can show (sampleHelix()). A
    // spring's centre line: every vertex, simplified within the tolerance.
    std::array<std::vector<Segment>, kPreviewViewCount> helix;
    const std::size_t count = drawn.count();
    if (drawn.isSpring()) {
        std::array<PolylineSimplifier, kPreviewViewCount> simplified = {PolylineSimplifier(request.tolerance),
            PolylineSimplifier(request.tolerance), PolylineSimplifier(request.tolerance)};
        drawn.forEach([&](const Point3& vertex) {
            for (std::size_t view = 0; view < kPreviewViewCount; ++view)
                simplified[view].add(toPixels(vertex, view));
        });
        for (std::size_t view = 0; view < kPreviewViewCount; ++view)
            helix[view] = simplified[view].segments();
    } else {
        const HelixParameters& p = drawn.parameters();
        const std::array<double, kPreviewViewCount> riseWeights
            = {0.0, 1.0, std::cos(request.angles.elevationDegrees * kRadiansPerDegree)};
        for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
            const ViewFit& fit = fits[view];
            const ViewSampling sampling{
                [&fit](double length) { return fit.toPixelLength(length); }, riseWeights[view], request.tolerance};
            for (const std::vector<std::size_t>& polyline : sampleHelix(p, count, sampling)) {
                Point2 from{};
                for (std::size_t index = 0; index < polyline.size(); ++index) {
                    const Point2 to = toPixels(
                        helixVertex(p, static_cast<std::int32_t>(polyline[index] * kVertexStepDegrees)), view);
                    if (index > 0)
                        helix[view].push_back({from, to});
                    from = to;
                }
            }
        }
    }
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

    std::array<ViewPicture, kPreviewViewCount> views;
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        ViewPicture& out = views[view];
        out.fit = fits[view];
        out.helix = std::move(helix[view]);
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
    views[front].wireOutline = wire.segments();
    return views;
}

// A spring's wire in the front view, between its seats; nothing for a helix.
WireOutline frontWireOutline(const DrawnLine& line, const ParameterReading& reading)
{
    if (!reading.spring)
        return {};
    std::vector<Point2> front;
    front.reserve(line.count());
    line.forEach([&](const Point3& vertex) { front.push_back(projectPoint(vertex, PreviewView::Front)); });
    return wireOutline(front, reading.spring->wireDiameter, 0.0, line.geometry().axisTop);
}

} // namespace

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
    const DrawnLine line(reading);
    const HelixGeometry& g = line.geometry();
    const Surroundings parts = surroundingsOf(g);
    std::optional<Survey> survey = geometryIsFinite(g) ? surveyDrawing(line, parts) : std::nullopt;
    if (!survey) {
        picture.refusal = messages::kCoordinatesTooLarge;
        return picture;
    }
    const WireOutline outline = frontWireOutline(line, reading);
    for (const auto* side : {&outline.left, &outline.right}) {
        for (const Point2& point : *side)
            survey->extent.add({point.x, 0, point.y});
    }
    picture.parameters = reading.parameters;
    picture.geometry = g;
    picture.figures = survey->figures;
    picture.spring = reading.spring;
    picture.warnings = reading.warnings;
    if (reading.spring)
        picture.springFigures = springFigures(*reading.spring);
    picture.views = placeInViews(line, parts, outline, *survey, request);
    return picture;
}

} // namespace quelix

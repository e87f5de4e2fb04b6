#include "conversion/preview_picture.h"

#include "conversion/helix_sampling.h"
#include "conversion/messages.h"
#include "conversion/parameter_reading.h"
#include "conversion/spring_geometry.h"
#include "conversion/wire_outline.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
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

// A stretch of the drawn line's vertices, `first` to `last`: a helix the views sample
// (sampleHelix(), its vertex k being the line's vertex first + k), or, where the rise per
// turn changes, vertices taken one by one.
struct VertexRun {
    std::size_t first = 0;
    std::size_t last = 0;
    std::optional<HelixParameters> helix;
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
        } else if (!reading.profile.empty()) {
            spring_.emplace(parameters_, reading.profile);
            geometry_ = profileHelixGeometry(parameters_, reading.profile);
            count_ = spring_->vertexCount();
        } else {
            geometry_ = helixGeometry(parameters_);
            count_ = geometry_.vertexCount();
        }
    }
    bool isSpring() const { return spring_.has_value(); }
    bool profiled() const { return spring_ && spring_->profiled(); }
    const SpringCentreLine* centreLine() const { return spring_ ? &*spring_ : nullptr; }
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

    // The vertices as runs, in order, each starting where the one before ends: the helix
    // as one run; a spring's steady stretches of two turns or more as helices, the rest
    // (its transitions, a single dead coil, the last vertex) vertex by vertex.
    std::vector<VertexRun> runs() const
    {
        if (count_ == 0)
            return {};
        if (!spring_)
            return {{0, count_ - 1, parameters_}};
        constexpr double kPerTurn = 360.0 / kVertexStepDegrees;
        constexpr std::size_t kTwoTurns = 2 * 360 / kVertexStepDegrees;
        std::vector<VertexRun> runs;
        std::size_t next = 0;
        for (const SpringCentreLine::Stretch& stretch : spring_->steadyStretches()) {
            const auto from = static_cast<std::size_t>(std::ceil(stretch.from * kPerTurn));
            // The last vertex may lie off the 5° steps; it is always taken on its own.
            const std::size_t to = std::min(count_ - 2, static_cast<std::size_t>(std::floor(stretch.to * kPerTurn)));
            if (from < next || to < from + kTwoTurns)
                continue;
            if (from > next)
                runs.push_back({next, from, std::nullopt});
            runs.push_back({from, to,
                HelixParameters{
                    .diameter = spring_->diameterAt(static_cast<double>(from) / kPerTurn),
                    .pitch = stretch.pitch + stretch.pitchSlope * (static_cast<double>(from) / kPerTurn - stretch.from),
                    .turns = 0.0,
                    .diameterIncrement = stretch.diameterIncrement,
                    // The helix's height p·t + δP·t² rises by p + 2·δP·t a turn.
                    .pitchIncrement = stretch.pitchSlope / 2,
                    .direction = parameters_.direction,
                }});
            next = to;
        }
        if (next < count_ - 1 || runs.empty())
            runs.push_back({next, count_ - 1, std::nullopt});
        return runs;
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

void addHelixSurvey(const HelixSurvey& helix, Extent& extent)
{
    extent.maxAbsX = std::max(extent.maxAbsX, helix.maxAbsX);
    extent.maxAbsXY = std::max(extent.maxAbsXY, helix.maxAbsXY);
    extent.maxRadius = std::max(extent.maxRadius, helix.maxRadius);
    extent.minZ = std::min(extent.minZ, helix.minZ);
    extent.maxZ = std::max(extent.maxZ, helix.maxZ);
}

// A spring's centre line, run by run: a steady stretch from the formulas of its helix
// (surveyHelix(): the length of its chords, which neither its turning nor its height
// changes) and the vertices of its first and last turn, where its extremes lie, as its
// radius changes linearly and its height only grows; the rest vertex by vertex.
bool surveySpring(const DrawnLine& drawn, Survey& survey)
{
    constexpr std::size_t kTurn = 360 / kVertexStepDegrees;
    bool finite = true;
    const auto visit = [&](std::size_t index) {
        const Point3 vertex = drawn.vertex(index);
        finite = finite && isFinite(vertex);
        survey.extent.add(vertex);
        return vertex;
    };
    for (const VertexRun& run : drawn.runs()) {
        if (run.helix) {
            const HelixSurvey helix = surveyHelix(*run.helix, run.last - run.first + 1);
            finite = finite && helix.finite;
            survey.figures.length += helix.length;
            for (std::size_t index = run.first; index <= run.first + kTurn; ++index)
                visit(index);
            for (std::size_t index = run.last - kTurn; index <= run.last; ++index)
                visit(index);
            continue;
        }
        Point3 previous = visit(run.first);
        for (std::size_t index = run.first + 1; index <= run.last; ++index) {
            const Point3 vertex = visit(index);
            survey.figures.length += std::hypot(vertex.x - previous.x, vertex.y - previous.y, vertex.z - previous.z);
            previous = vertex;
        }
    }
    survey.lastVertex = drawn.vertex(drawn.count() - 1);
    return finite;
}

// Empty when a vertex has no finite coordinates. A helix is surveyed from its formulas
// (surveyHelix()), not by a pass over every vertex with sine and cosine; a spring's
// centre line by surveySpring().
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
        if (!surveySpring(drawn, survey))
            return std::nullopt;
    } else {
        const HelixSurvey helix = surveyHelix(drawn.parameters(), count);
        if (!helix.finite)
            return std::nullopt;
        addHelixSurvey(helix, survey.extent);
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

// How a view samples what it shows: the pixels of a length, the part of a height it
// shows (none from above), and the tolerance.
ViewSampling viewSampling(const ViewFit& fit, PreviewView view, const PreviewRequest& request)
{
    const std::array<double, kPreviewViewCount> riseWeights
        = {0.0, 1.0, std::cos(request.angles.elevationDegrees * kRadiansPerDegree)};
    return {[fit](double length) { return fit.toPixelLength(length); }, riseWeights[static_cast<std::size_t>(view)],
        request.tolerance};
}

// The vertices a view draws, as polylines of vertex numbers: each helix run as
// sampleHelix() picks them, the other runs whole; polylines that meet are joined.
std::vector<std::vector<std::size_t>> viewPolylines(const DrawnLine& drawn, const ViewSampling& sampling)
{
    std::vector<std::vector<std::size_t>> polylines;
    const auto append = [&polylines](const std::vector<std::size_t>& polyline) {
        if (!polylines.empty() && polylines.back().back() == polyline.front())
            polylines.back().insert(polylines.back().end(), polyline.begin() + 1, polyline.end());
        else
            polylines.push_back(polyline);
    };
    // A profile's rows are sampled as one line, not row by row: each row's first and last
    // turns would make a thousand rows draw every turn.
    if (drawn.profiled()) {
        for (const std::vector<std::size_t>& polyline : sampleCentreLine(*drawn.centreLine(), drawn.count(), sampling))
            append(polyline);
        return polylines;
    }
    for (const VertexRun& run : drawn.runs()) {
        if (run.helix) {
            for (std::vector<std::size_t> polyline : sampleHelix(*run.helix, run.last - run.first + 1, sampling)) {
                for (std::size_t& index : polyline)
                    index += run.first;
                append(polyline);
            }
        } else {
            std::vector<std::size_t> polyline(run.last - run.first + 1);
            std::iota(polyline.begin(), polyline.end(), run.first);
            append(polyline);
        }
    }
    return polylines;
}

// The line in one view's pixels: the sampled vertices joined as they are.
std::vector<Segment> lineInView(const DrawnLine& drawn, const std::vector<std::vector<std::size_t>>& polylines,
    const std::function<Point2(const Point3&)>& toPixels)
{
    std::vector<Segment> segments;
    for (const std::vector<std::size_t>& polyline : polylines) {
        Point2 from{};
        for (std::size_t index = 0; index < polyline.size(); ++index) {
            const Point2 to = toPixels(drawn.vertex(polyline[index]));
            if (index > 0)
                segments.push_back({from, to});
            from = to;
        }
    }
    return segments;
}

// A spring's wire in the front view, between its seats, around every vertex of the turns
// the front view draws (all turns for a spring of a few), so that the outline drawn lies
// on the exact one; nothing for a helix.
std::vector<WireOutline> frontWireOutline(
    const DrawnLine& drawn, const ParameterReading& reading, const std::vector<std::vector<std::size_t>>& polylines)
{
    std::vector<WireOutline> outlines;
    if (!reading.spring)
        return outlines;
    for (const std::vector<std::size_t>& polyline : polylines) {
        std::vector<Point2> front;
        front.reserve(polyline.back() - polyline.front() + 1);
        for (std::size_t index = polyline.front(); index <= polyline.back(); ++index)
            front.push_back(projectPoint(drawn.vertex(index), PreviewView::Front));
        outlines.push_back(wireOutline(front, reading.spring->wireDiameter, 0.0, drawn.geometry().axisTop));
    }
    return outlines;
}

// The outline's runs in the front view's pixels.
std::vector<Segment> outlineInView(const std::vector<WireOutline>& outlines, const ViewFit& fit, double tolerance)
{
    PolylineSimplifier wire(tolerance);
    for (const WireOutline& outline : outlines) {
        for (const std::vector<Point2>& run : outline.runs) {
            wire.breakLine();
            for (const Point2& point : run)
                wire.add(fit.toPixels(point));
        }
    }
    return wire.segments();
}

// The second pass: every part in each view's pixels.
std::array<ViewPicture, kPreviewViewCount> placeInViews(const DrawnLine& drawn, const Surroundings& parts,
    const std::vector<WireOutline>& outlines, const Survey& survey, const PreviewRequest& request)
{
    const std::array<ViewFit, kPreviewViewCount> fits = fitViews(survey.extent, request);
    std::array<ViewPicture, kPreviewViewCount> views;
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        const auto kind = static_cast<PreviewView>(view);
        const auto toPixels
            = [&](const Point3& point) { return fits[view].toPixels(projectPoint(point, kind, request.angles)); };
        ViewPicture& out = views[view];
        out.fit = fits[view];
        out.helix = lineInView(drawn, viewPolylines(drawn, viewSampling(fits[view], kind, request)), toPixels);
        if (drawn.count() == 1) {
            // A single vertex is a dot.
            const Point2 dot = toPixels(survey.lastVertex);
            out.helix.push_back({dot, dot});
        }
        for (const auto& line : parts.crossAndAxis) {
            std::vector<Point2>& pixels = out.crossAndAxis.emplace_back();
            for (const Point3& point : line)
                pixels.push_back(toPixels(point));
        }
        for (const Point3& point : parts.baseCircle)
            out.baseCircle.push_back(toPixels(point));
    }
    const auto front = static_cast<std::size_t>(PreviewView::Front);
    views[front].wireOutline = outlineInView(outlines, fits[front], request.tolerance);
    return views;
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
    // The wire's outline widens what the front view shows; it is taken around the
    // vertices that view draws at the scale without it, which it hardly changes. A wire
    // whose half is within the tolerance of a pixel lies that close to the centre line,
    // which then draws it: its outline, taken around every vertex of a long spring seen
    // whole, would show nothing more.
    const std::array<ViewFit, kPreviewViewCount> firstFits = fitViews(survey->extent, request);
    const auto front = static_cast<std::size_t>(PreviewView::Front);
    const bool wireWiderThanTolerance
        = reading.spring && firstFits[front].toPixelLength(reading.spring->wireDiameter / 2) > request.tolerance;
    const std::vector<WireOutline> outlines = wireWiderThanTolerance
        ? frontWireOutline(
            line, reading, viewPolylines(line, viewSampling(firstFits[front], PreviewView::Front, request)))
        : std::vector<WireOutline>{};
    for (const WireOutline& outline : outlines) {
        for (const std::vector<Point2>& run : outline.runs) {
            for (const Point2& point : run)
                survey->extent.add({point.x, 0, point.y});
        }
    }
    picture.parameters = reading.parameters;
    picture.geometry = g;
    picture.figures = survey->figures;
    picture.spring = reading.spring;
    picture.warnings = reading.warnings;
    if (reading.spring)
        picture.springFigures = springFigures(*reading.spring);
    picture.views = placeInViews(line, parts, outlines, *survey, request);
    return picture;
}

} // namespace quelix

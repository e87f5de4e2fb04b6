#include "conversion/helix_sampling.h"

#include "conversion/spring_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace quelix {
namespace {

constexpr std::size_t kVerticesPerTurn = 360 / kVertexStepDegrees;
// The angle between neighbouring vertices, and how far a vertex turns from the one a whole
// turn before it, since the drawing's π is not quite π.
constexpr double kStepRadians = (2.0 * kVertexStepDegrees) * kPiLiteral / 360;
constexpr double kDriftPerTurn = 2 * (std::numbers::pi - kPiLiteral) * 1.01;

// The tolerance is shared between leaving out turns and leaving out vertices of a turn.
constexpr double kTurnShare = 0.5;
constexpr double kVertexShare = 0.25;

// The numbers helixVertex() computes before its sine and cosine, in the same order.
double diameterAt(const HelixParameters& p, double i)
{
    return p.diameter + ((p.diameterIncrement * i) / 360);
}
double heightAt(const HelixParameters& p, double i)
{
    return ((p.pitch + ((p.pitchIncrement * i) / 360)) * i) / 360;
}
double angleOf(std::size_t vertex)
{
    return static_cast<double>(vertex * kVertexStepDegrees);
}

// The vertex where the height turns back (δP of the other sign than P), if any.
std::size_t apexVertex(const HelixParameters& p, std::size_t count)
{
    if (p.pitchIncrement == 0)
        return 0;
    const double apexAngle = -p.pitch * 180 / p.pitchIncrement;
    if (!(apexAngle > 0) || apexAngle >= angleOf(count - 1))
        return 0;
    return static_cast<std::size_t>(apexAngle / kVertexStepDegrees);
}

} // namespace

HelixSurvey surveyHelix(const HelixParameters& p, std::size_t count)
{
    HelixSurvey survey;
    if (count == 0)
        return survey;
    const std::size_t last = count - 1;
    const std::size_t apex = apexVertex(p, count);

    // The length is summed in units of a power of two near the largest coordinate, so that
    // neither its squares overflow nor those of a tiny drawing vanish.
    const double largest = std::max({std::abs(diameterAt(p, 0)), std::abs(diameterAt(p, angleOf(last))),
        std::abs(heightAt(p, angleOf(last))), std::abs(heightAt(p, angleOf(apex)))});
    const int exponent = std::isfinite(largest) && largest > 0 ? std::clamp(std::ilogb(largest), -1000, 1000) : 0;
    const double unit = std::ldexp(1.0, -exponent);
    // Neighbouring vertices at radii a and b, kStepRadians apart: the square of their
    // distance across is (a − b)² + 2ab(1 − cos step), with 1 − cos step = 2 sin²(step / 2).
    const double sine = std::sin(kStepRadians / 2);
    const double bend = 4 * sine * sine;

    double previousRadius = 0;
    double previousHeight = 0;
    double length = 0;
    bool finite = true;
    for (std::size_t k = 0; k < count; ++k) {
        const double i = angleOf(k);
        const double diameter = diameterAt(p, i);
        const double height = heightAt(p, i);
        finite = finite && std::isfinite(diameter) && std::isfinite(height);
        const double radius = diameter / 2 * unit;
        const double z = height * unit;
        if (k > 0) {
            const double across = radius - previousRadius;
            const double up = z - previousHeight;
            length += std::sqrt(across * across + bend * radius * previousRadius + up * up);
        }
        previousRadius = radius;
        previousHeight = z;
    }
    survey.finite = finite;
    if (!finite)
        return survey;
    survey.length = std::ldexp(length, exponent);

    // The distance from the axis is largest in the first or the last turn (it changes
    // linearly along the helix), at whichever angle; the height at an end or at the apex.
    const auto visit = [&](std::size_t k) {
        const Point3 v = helixVertex(p, static_cast<std::int32_t>(k * kVertexStepDegrees));
        survey.maxAbsX = std::max(survey.maxAbsX, std::abs(v.x));
        survey.maxAbsXY = std::max({survey.maxAbsXY, std::abs(v.x), std::abs(v.y)});
        const double far = std::max(std::abs(v.x), std::abs(v.y));
        if (far > 0) {
            const double radius = far * std::hypot(v.x / far, v.y / far);
            survey.maxRadius = std::max(survey.maxRadius, std::min(radius, std::numeric_limits<double>::max()));
        }
        survey.minZ = std::min(survey.minZ, v.z);
        survey.maxZ = std::max(survey.maxZ, v.z);
    };
    for (std::size_t k = 0; k <= std::min(last, kVerticesPerTurn); ++k)
        visit(k);
    for (std::size_t k = last - std::min(last, kVerticesPerTurn); k <= last; ++k)
        visit(k);
    for (std::size_t k = apex; k <= std::min(last, apex + 1); ++k)
        visit(k);
    survey.lastVertex = helixVertex(p, static_cast<std::int32_t>(last * kVertexStepDegrees));
    return survey;
}

namespace {

// The vertices to draw of a line of `count` vertices, a vertex every 5°: whole turns
// where `turnStep(t)` (pixels a vertex of turn t may lie from the one a turn after it)
// says the view tells them apart, and within a drawn turn every vertex or every few, as
// `bend(t)` (pixels of the turn's bend) allows.
std::vector<std::vector<std::size_t>> sampleTurns(std::size_t count, const ViewSampling& view,
    const std::function<double(std::size_t)>& turnStep, const std::function<double(std::size_t)>& bend,
    const std::function<bool(std::size_t)>& shownAlready = {})
{
    std::vector<std::vector<std::size_t>> polylines;
    if (count == 0)
        return polylines;
    const std::size_t last = count - 1;
    const std::size_t fullTurns = last / kVerticesPerTurn;
    const double turnBudget = 2 * kTurnShare * view.tolerance;
    const double vertexBudget = kVertexShare * view.tolerance;

    // Turns drawn: the first and the last whole turns, and between them as few as leave no
    // turn farther than half the budget from a drawn one (each lies between two drawn turns
    // at most the budget apart).
    std::vector<std::size_t> drawnTurns;
    if (fullTurns > 0) {
        drawnTurns.push_back(0);
        double sinceDrawn = 0;
        for (std::size_t t = 1; t < fullTurns; ++t) {
            const double step = turnStep(t - 1);
            if (!(sinceDrawn + step <= turnBudget) && drawnTurns.back() != t - 1) {
                drawnTurns.push_back(t - 1);
                sinceDrawn = 0;
            }
            sinceDrawn += step;
        }
        if (drawnTurns.back() != fullTurns - 1)
            drawnTurns.push_back(fullTurns - 1);
    }
    // The part of a turn after the last whole one, drawn as it is.
    const bool partialTurn = last % kVerticesPerTurn != 0 || count == 1;
    if (partialTurn)
        drawnTurns.push_back(fullTurns);
    if (shownAlready)
        std::erase_if(drawnTurns, shownAlready);

    // Within a turn, a chord over h radians strays from the curve by at most h²/8 times
    // its bend, and the file's own chords by (5°)²/8 times the same.
    constexpr std::array<std::size_t, 5> kStrides = {18, 12, 6, 3, 2};
    for (const std::size_t t : drawnTurns) {
        const std::size_t from = t * kVerticesPerTurn;
        const std::size_t to = std::min(last, from + kVerticesPerTurn);
        const double bendPixels = bend(t);
        std::size_t stride = 1;
        for (const std::size_t candidate : kStrides) {
            const double h = static_cast<double>(candidate) * kStepRadians;
            if ((h * h + kStepRadians * kStepRadians) / 8 * bendPixels <= vertexBudget) {
                stride = candidate;
                break;
            }
        }
        std::vector<std::size_t>& polyline = polylines.emplace_back();
        for (std::size_t k = from; k < to; k += stride)
            polyline.push_back(k);
        polyline.push_back(to);
    }
    return polylines;
}

} // namespace

std::vector<std::vector<std::size_t>> sampleHelix(const HelixParameters& p, std::size_t count, const ViewSampling& view)
{
    if (count == 0)
        return {};
    const std::size_t last = count - 1;
    const double weight = std::abs(view.riseWeight);

    // The largest distance from the axis over turns `first` to `first + 2`.
    const auto radiusOver = [&](std::size_t firstTurn, std::size_t turns) {
        const double from = angleOf(firstTurn * kVerticesPerTurn);
        const double to = angleOf(std::min(last, (firstTurn + turns) * kVerticesPerTurn));
        return std::max(std::abs(diameterAt(p, from)), std::abs(diameterAt(p, to))) / 2;
    };
    // How far, in pixels, a vertex of turn t may lie from the vertex a turn after it: the
    // change of radius, the rise seen in the view and the drift of the angle.
    const double radiusStep = std::abs(p.diameterIncrement) / 2;
    const auto turnStep = [&](std::size_t t) {
        const double twice = 2 * static_cast<double>(t);
        const double rise = std::max(
            std::abs(p.pitch + p.pitchIncrement * (twice + 1)), std::abs(p.pitch + p.pitchIncrement * (twice + 3)));
        return view.toPixelLength(radiusStep + weight * rise + radiusOver(t, 2) * kDriftPerTurn);
    };
    // The bend: the radius, twice the radius's change per radian, the height's second
    // derivative seen in the view.
    const double radiusPerRadian = std::abs(p.diameterIncrement) / (4 * std::numbers::pi);
    const double risePerRadian2 = std::abs(p.pitchIncrement) / (2 * std::numbers::pi * std::numbers::pi);
    const auto bend = [&](std::size_t t) {
        return view.toPixelLength(radiusOver(t, 1) + 2 * radiusPerRadian + weight * risePerRadian2);
    };
    return sampleTurns(count, view, turnStep, bend);
}

std::vector<std::vector<std::size_t>> sampleCentreLine(
    const SpringCentreLine& line, std::size_t count, const ViewSampling& view)
{
    const double weight = std::abs(view.riseWeight);
    // The largest of `value` at the half turns from turn t to t + turns: the rise and the
    // diameter are piecewise linear, their knots a row or a transition apart.
    const auto largestOver = [&](std::size_t t, double turns, const auto& value) {
        double most = 0;
        // Counted in whole half turns: t + k/2 for k = 0 … 2·turns.
        const auto halves = static_cast<std::size_t>(std::floor(2 * turns));
        for (std::size_t k = 0; k <= halves; ++k) {
            const double at = static_cast<double>(t) + static_cast<double>(k) / 2;
            most = std::max(most, std::abs(value(std::min(at, line.totalTurns()))));
        }
        return most;
    };
    const auto diameter = [&](double at) { return line.diameterAt(at); };
    const auto slope = [&](double at) { return line.diameterSlopeAt(at); };
    const auto rise = [&](double at) { return line.pitchAt(at); };
    const auto riseSlope = [&](double at) { return line.pitchSlopeAt(at); };
    const auto turnStep = [&](std::size_t t) {
        return view.toPixelLength(largestOver(t, 2, slope) / 2 + weight * largestOver(t, 2, rise)
            + largestOver(t, 2, diameter) / 2 * kDriftPerTurn);
    };
    const auto bend = [&](std::size_t t) {
        return view.toPixelLength(largestOver(t, 1, diameter) / 2 + largestOver(t, 1, slope) / (2 * std::numbers::pi)
            + weight * largestOver(t, 1, riseSlope) / (4 * std::numbers::pi * std::numbers::pi));
    };
    // Seen from above a turn is its radius around the same angles, whatever its height:
    // one whose radius, at its start, middle and end, falls in the same cells a quarter of
    // the tolerance wide as one drawn already lies within that of it, and is left out.
    std::set<std::array<long long, 3>> shown;
    const auto shownAlready = [&](std::size_t t) {
        if (view.riseWeight != 0)
            return false;
        const double cell = view.tolerance / 4;
        std::array<long long, 3> key{};
        for (std::size_t i = 0; i < key.size(); ++i) {
            const double at = std::min(static_cast<double>(t) + 0.5 * static_cast<double>(i), line.totalTurns());
            const double cells = std::floor(view.toPixelLength(line.diameterAt(at) / 2) / cell);
            if (!(std::abs(cells) < 1e15))
                return false;
            key[i] = static_cast<long long>(cells);
        }
        return !shown.insert(key).second;
    };
    return sampleTurns(count, view, turnStep, bend, shownAlready);
}

} // namespace quelix

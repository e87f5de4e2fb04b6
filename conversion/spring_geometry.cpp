#include "conversion/spring_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quelix {
namespace {

// The integral of a unit step smoothed into a ramp of width w centred on 0: 0 before the
// ramp, v after it, and the parabola that joins them within it.
double rampIntegral(double v, double w)
{
    if (v <= -w / 2)
        return 0.0;
    if (v >= w / 2)
        return v;
    const double from = v + w / 2;
    return from * from / (2 * w);
}

// The ramp itself: 0 before, 1 after, linear within.
double ramp(double v, double w)
{
    if (v <= -w / 2)
        return 0.0;
    if (v >= w / 2)
        return 1.0;
    return (v + w / 2) / w;
}

} // namespace

SpringCentreLine::SpringCentreLine(const SpringDesign& design)
    : wire_(design.wireDiameter)
    , pitch_(design.activePitch)
    , meanDiameter_(design.meanDiameter)
    , increment_(design.diameterIncrement)
    , right_(design.direction == WindingDirection::Right)
    , closed_((design.endType == EndType::Closed || design.endType == EndType::ClosedGround) && design.deadCoils > 0)
    , totalTurns_(totalCoils(design.endType, design.activeCoils, design.deadCoils))
    , start_(centreLineStart(design.endType, design.wireDiameter))
{
    if (closed_) {
        firstBoundary_ = design.deadCoils;
        secondBoundary_ = design.deadCoils + design.activeCoils;
        const double asked = std::clamp(design.transitionDegrees / 360, 0.0, 1.0);
        transition_ = std::min({asked, design.activeCoils, 2 * design.deadCoils});
    }
    const double degrees = totalDegrees();
    const double steps = std::floor(degrees / kVertexStepDegrees);
    vertexCount_ = static_cast<std::size_t>(steps) + (steps * kVertexStepDegrees == degrees ? 1 : 2);
}

double SpringCentreLine::heightAt(double turns) const
{
    if (!closed_)
        return start_ + pitch_ * turns;
    return start_ + wire_ * turns
        + (pitch_ - wire_)
        * (rampIntegral(turns - firstBoundary_, transition_) - rampIntegral(turns - secondBoundary_, transition_));
}

double SpringCentreLine::pitchAt(double turns) const
{
    if (!closed_)
        return pitch_;
    return wire_
        + (pitch_ - wire_) * (ramp(turns - firstBoundary_, transition_) - ramp(turns - secondBoundary_, transition_));
}

Point3 SpringCentreLine::pointAt(double turns) const
{
    const double theta = 2 * std::numbers::pi * turns;
    const double radius = diameterAt(turns) / 2;
    const double y = radius * std::sin(theta);
    return {radius * std::cos(theta), right_ ? y : -y, heightAt(turns)};
}

double SpringCentreLine::vertexTurns(std::size_t index) const
{
    if (index + 1 >= vertexCount_)
        return totalTurns_;
    return static_cast<double>(index) * kVertexStepDegrees / 360;
}

double SpringCentreLine::length() const
{
    // Where the rise per turn has a kink; between them the speed is smooth and
    // Simpson's rule with 72 steps a turn is exact to far below a micrometre.
    std::vector<double> breaks = {0.0, totalTurns_};
    if (closed_) {
        for (const double boundary : {firstBoundary_, secondBoundary_}) {
            for (const double edge : {boundary - transition_ / 2, boundary + transition_ / 2}) {
                if (edge > 0 && edge < totalTurns_)
                    breaks.push_back(edge);
            }
        }
    }
    std::sort(breaks.begin(), breaks.end());
    const auto speed = [&](double turns) {
        const double around = std::numbers::pi * diameterAt(turns); // 2π·r per turn
        const double outwards = increment_ / 2;
        return std::sqrt(around * around + outwards * outwards + pitchAt(turns) * pitchAt(turns));
    };
    double total = 0.0;
    for (std::size_t piece = 0; piece + 1 < breaks.size(); ++piece) {
        const double from = breaks[piece];
        const double to = breaks[piece + 1];
        if (!(to > from))
            continue;
        const auto steps = static_cast<std::size_t>(std::ceil((to - from) * 36)) * 2;
        const double h = (to - from) / static_cast<double>(steps);
        double sum = speed(from) + speed(to);
        for (std::size_t i = 1; i < steps; ++i)
            sum += speed(from + h * static_cast<double>(i)) * (i % 2 == 1 ? 4 : 2);
        total += sum * h / 3;
    }
    return total;
}

HelixGeometry springDrawingGeometry(const SpringDesign& design)
{
    HelixParameters helix;
    helix.diameter = design.meanDiameter;
    helix.pitch = design.activePitch;
    helix.turns = design.activeCoils;
    helix.diameterIncrement = design.diameterIncrement;
    helix.direction = design.direction;
    HelixGeometry g = helixGeometry(helix);
    g.axisTop
        = freeLengthFor(design.endType, design.activePitch, design.wireDiameter, design.activeCoils, design.deadCoils);
    const double degrees = 360 * totalCoils(design.endType, design.activeCoils, design.deadCoils);
    g.lastAngle = static_cast<std::int32_t>(std::min(std::floor(degrees), double{kMaxDrawnAngle}));
    return g;
}

} // namespace quelix

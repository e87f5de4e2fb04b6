#pragma once

#include "conversion/helix_geometry.h"
#include "conversion/spring_design.h"

#include <cstddef>

namespace quelix {

// The centre line of a spring's wire, around the Z axis and starting on the positive X
// axis as the helix does. With closed ends it rises d per dead coil and p per active
// coil; over the transition the rise per turn changes linearly from d to p (and back),
// centred on the boundary between dead and active coils, so that the heights are those
// of a sudden change wherever the transition is over and the totals of the end type hold
// exactly. A transition wider than the active coils (or than two dead coils) is narrowed
// to fit. Open ends rise p every turn. The mean diameter grows by the diameter increment
// per turn from the start, as the helix's does.
class SpringCentreLine {
public:
    explicit SpringCentreLine(const SpringDesign& design);

    double totalTurns() const { return totalTurns_; } // Nt
    double totalDegrees() const { return 360 * totalTurns_; }
    double startHeight() const { return start_; }
    double endHeight() const { return heightAt(totalTurns_); }
    // The transition as drawn, in turns (0 for open ends).
    double transitionTurns() const { return transition_; }

    // Height, rise per turn and mean diameter after `turns` turns from the start.
    double heightAt(double turns) const;
    double pitchAt(double turns) const;
    double diameterAt(double turns) const { return meanDiameter_ + increment_ * turns; }
    Point3 pointAt(double turns) const;

    // The polyline: a vertex every 5 degrees and one at the very end when the total angle
    // is not a multiple of 5.
    std::size_t vertexCount() const { return vertexCount_; }
    double vertexTurns(std::size_t index) const;
    Point3 vertex(std::size_t index) const { return pointAt(vertexTurns(index)); }

    // The length of the curve itself (not of the polyline), integrated piece by piece.
    double length() const;

private:
    double wire_;
    double pitch_;
    double meanDiameter_;
    double increment_;
    bool right_;
    bool closed_; // dead coils at each end
    double totalTurns_;
    double start_;
    double firstBoundary_ = 0.0; // turns from the start where the active coils begin
    double secondBoundary_ = 0.0; // and end
    double transition_ = 0.0;
    std::size_t vertexCount_ = 0;
};

// The drawing's other numbers for a spring: the cross lines, base circle, text height and
// label baselines of a helix of the spring's mean diameter, and the axis up to the free
// length. Its `lastAngle` is the total angle rounded down to whole degrees; the vertices
// and their count are SpringCentreLine's.
HelixGeometry springDrawingGeometry(const SpringDesign& design);

} // namespace quelix

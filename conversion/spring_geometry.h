#pragma once

#include "conversion/helix_geometry.h"
#include "conversion/spring_design.h"
#include "conversion/spring_profile.h"

#include <cstddef>
#include <vector>

namespace quelix {

// The centre line of a spring's wire, around the Z axis and starting on the positive X
// axis as the helix does. Its rise per turn is piecewise linear in the turns:
//  - closed ends: each end's dead coils rise the least that keeps them d plus the
//    clearance from the next turn in space (riseForDistance(), at the end's smallest
//    coil), so that they touch it; the transition lies on the active side, its rise per
//    turn going from the dead coils' up to a peak halfway and down to p, the peak chosen
//    so that beyond the transition the heights are those of the table (the dead coils'
//    extra rise over the stacked rise included). Where that would take the peak below the
//    dead coils' rise (a short transition, or none), the peak is the dead coils' rise and
//    the centre line ends higher than the table's by at most ne times that extra rise an
//    end. A transition wider than half the active coils is narrowed to it.
//  - open ends rise p every turn.
// The mean diameter grows by the diameter increment per turn from the start, as the
// helix's does. With a profile (SpringDesign::profile) the active coils follow its rows,
// pitch and diameter; the dead coils keep the diameter of their end, and each transition
// goes from the dead coils' rise to the profile's pitch where it ends, its peak chosen as
// above from the profile's rise over it; open ground ends rise their first and last half
// turn by the profile's end pitches.
class SpringCentreLine {
public:
    explicit SpringCentreLine(const SpringDesign& design);
    // A plain helix of a profile: from height 0, the rows' pitch and diameter from the
    // helix's pitch and diameter.
    SpringCentreLine(const HelixParameters& helix, const SpringProfile& profile);

    double totalTurns() const { return totalTurns_; } // Nt
    double totalDegrees() const { return 360 * totalTurns_; }
    double startHeight() const { return start_; }
    double endHeight() const { return heightAt(totalTurns_); }
    // The transition as drawn, in turns (0 for open ends).
    double transitionTurns() const { return transition_; }
    // The rise per turn of the dead coils at the start and at the end (p for open ends).
    double firstDeadRise() const { return firstDeadRise_; }
    double lastDeadRise() const { return lastDeadRise_; }

    // Height, rise per turn and mean diameter after `turns` turns from the start. Where
    // the rise changes at once (no transition), pitchAt() gives the rise after the change.
    double heightAt(double turns) const;
    double pitchAt(double turns) const;
    double diameterAt(double turns) const;
    // The change of the mean diameter per turn there.
    double diameterSlopeAt(double turns) const;
    // The change of the rise per turn there, a turn.
    double pitchSlopeAt(double turns) const;
    // Whether the line follows a profile's rows.
    bool profiled() const { return !diameters_.empty(); }
    Point3 pointAt(double turns) const;

    // The polyline: a vertex every 5 degrees and one at the very end when the total angle
    // is not a multiple of 5.
    std::size_t vertexCount() const { return vertexCount_; }
    double vertexTurns(std::size_t index) const;
    Point3 vertex(std::size_t index) const { return pointAt(vertexTurns(index)); }

    // The stretches of turns in which the rise per turn stays the same: each a helix of
    // that pitch, turned and shifted in height, which a picture can sample as a helix.
    // With a profile, every stretch in which the rise and the diameter change linearly and
    // the rise keeps its sign: a helix of a pitch increment (half the change of the rise
    // a turn) and a diameter increment.
    struct Stretch {
        double from = 0.0; // turns from the start
        double to = 0.0;
        double pitch = 0.0; // the rise per turn at `from`
        double diameterIncrement = 0.0; // per turn, the same all along the stretch
        double pitchSlope = 0.0; // the change of the rise per turn, a turn
    };
    std::vector<Stretch> steadyStretches() const;

    // The length of the curve itself (not of the polyline), integrated piece by piece.
    double length() const;

private:
    // Where the rise per turn is `pitch`; between two knots it changes linearly, and two
    // knots at the same turns make a sudden change.
    struct Knot {
        double turns;
        double pitch;
        double height; // of the centre line there
    };
    void addKnot(double turns, double pitch);
    std::size_t pieceAt(double turns) const;
    // The pitch at `turns`, on the piece k that holds it.
    double pitchOnPiece(std::size_t k, double turns) const;
    // The knots of a profile's active coils from `first` turns on, those of the rows'
    // boundaries strictly between `from` and `to` turns of the profile.
    void addProfileKnots(const SpringProfile& profile, double first, double from, double to);
    void addProfileDiameters(const SpringProfile& profile, double first);
    void countVertices();
    void profileKnots(const SpringDesign& design);
    std::size_t diameterPieceAt(double turns) const;
    // The diameter at `turns`, on the piece k that holds it.
    double diameterOnPiece(std::size_t k, double turns) const;
    double lengthByPieces() const;

    double meanDiameter_;
    double increment_;
    bool right_;
    double totalTurns_;
    double start_;
    double transition_ = 0.0;
    double firstDeadRise_;
    double lastDeadRise_;
    std::vector<Knot> knots_;
    // Where the mean diameter is `diameter`, linear between: a profile's; empty for the
    // diameter of one increment a turn.
    struct DiameterKnot {
        double turns;
        double diameter;
    };
    std::vector<DiameterKnot> diameters_;
    std::size_t vertexCount_ = 0;
};

// The drawing's other numbers for a spring: the cross lines, base circle, text height and
// label baselines of a helix of the spring's mean diameter, and the axis up to the free
// length. Its `lastAngle` is the total angle rounded down to whole degrees; the vertices
// and their count are SpringCentreLine's.
HelixGeometry springDrawingGeometry(const SpringDesign& design);
// The same for a plain helix of a profile: a helix of its start diameter, the axis up to
// the profile's rise and the last angle that of its coils.
HelixGeometry profileHelixGeometry(const HelixParameters& helix, const SpringProfile& profile);

} // namespace quelix

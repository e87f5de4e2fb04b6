#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace quelix {

enum class WindingDirection { Right, Left };

// The parameters of one drawing, as read from the fields.
struct HelixParameters {
    double diameter = 0.0; // D
    double pitch = 0.0; // P
    double turns = 0.0; // N, not necessarily whole
    double diameterIncrement = 0.0; // δD, per turn
    double pitchIncrement = 0.0; // δP, per turn
    WindingDirection direction = WindingDirection::Right;
};

// π as fifteen significant digits, a little below the double nearest to π. Every
// drawing is computed with it, the reference drawings too; the true π would move every
// vertex in its last bits.
inline constexpr double kPiLiteral = 3.14159265358979;

// The largest angle drawn: 10,000 turns, 720,001 vertices.
inline constexpr std::int32_t kMaxDrawnAngle = 3'600'000;

inline constexpr std::int32_t kVertexStepDegrees = 5;

// The angle of the last vertex: 360 × N rounded half to even. Any negative count
// draws no vertex, so those far below zero come back as -1; `withinLimit` is false
// when the angle would pass kMaxDrawnAngle, and `degrees` then means nothing.
struct FinalAngle {
    std::int32_t degrees = 0;
    bool withinLimit = true;
};
FinalAngle finalAngle(double turns);

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Everything of the drawing but the helix's vertices, each value computed in the order
// that fixes its last bits. The file and any picture of it take their numbers from here
// and from helixVertex(), so that the two cannot disagree.
struct HelixGeometry {
    double crossStart = 0.0; // the cross lines run from crossStart to crossEnd on each axis
    double crossEnd = 0.0;
    double baseRadius = 0.0; // the circle around the helix's start, at the origin
    double axisTop = 0.0; // the axis runs from the origin up to this height
    double textHeight = 0.0;
    // The labels' baselines (x = 0), from the top label (the diameter) down to the
    // bottom one (the pitch increment).
    std::array<double, 6> labelBaselines{};
    // The angle of the last vertex in degrees; negative when the helix has no vertex.
    std::int32_t lastAngle = -1;

    std::size_t vertexCount() const
    {
        return lastAngle < 0 ? 0 : static_cast<std::size_t>(lastAngle / kVertexStepDegrees) + 1;
    }
};

// The caller has refused turn counts beyond kMaxDrawnAngle.
HelixGeometry helixGeometry(const HelixParameters& parameters);

// The helix's diameter at `angleDegrees`: D, grown by δD each turn.
inline double helixDiameter(const HelixParameters& p, std::int32_t angleDegrees)
{
    const double i = angleDegrees;
    return p.diameter + ((p.diameterIncrement * i) / 360);
}

// The helix at `angleDegrees` (a multiple of the step, from 0 to lastAngle).
inline Point3 helixVertex(const HelixParameters& p, std::int32_t angleDegrees)
{
    const double i = angleDegrees;
    const double theta = static_cast<double>(2 * angleDegrees) * kPiLiteral / 360;
    const double s = helixDiameter(p, angleDegrees);
    const double x = (s / 2) * std::cos(theta);
    const double y = p.direction == WindingDirection::Right ? (s / 2) * std::sin(theta) : ((-s) / 2) * std::sin(theta);
    const double z = ((p.pitch + ((p.pitchIncrement * i) / 360)) * i) / 360;
    return {x, y, z};
}

} // namespace quelix

#pragma once

#include "conversion/line_writer.h"

#include <cstdint>
#include <string_view>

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

// The layer of every geometry record.
inline constexpr std::string_view kLayerName = "0";

// π as fifteen significant digits, a little below the double nearest to π. Drawings
// have always been computed with it; the true π would move every vertex in its last bits.
inline constexpr double kPiLiteral = 3.14159265358979;

// The largest angle drawn: 10,000 turns, 720,001 vertices.
inline constexpr std::int32_t kMaxDrawnAngle = 3'600'000;

// The angle of the last vertex: 360 × N rounded half to even. Any negative count
// draws no vertex, so those far below zero come back as -1; `withinLimit` is false
// when the angle would pass kMaxDrawnAngle, and `degrees` then means nothing.
struct FinalAngle {
    std::int32_t degrees = 0;
    bool withinLimit = true;
};
FinalAngle finalAngle(double turns);

// Writes the entity records of the drawing and the end of the file: origin point,
// cross lines, base circle, axis, the helix as a 3D polyline with a vertex every 5
// degrees, and six labels of the parameters. The caller has refused turn counts beyond
// kMaxDrawnAngle; writing stops early once `out` is no longer ok.
void writeHelixDrawing(LineWriter& out, std::string_view layer, const HelixParameters& parameters);

} // namespace quelix

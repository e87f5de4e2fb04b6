#pragma once

#include "conversion/helix_geometry.h"
#include "conversion/line_writer.h"

#include <string_view>

namespace quelix {

// The layer of every geometry record.
inline constexpr std::string_view kLayerName = "0";

// Writes the entity records of the drawing and the end of the file: origin point,
// cross lines, base circle, axis, the helix as a 3D polyline with a vertex every 5
// degrees, and six labels of the parameters. The caller has refused turn counts beyond
// kMaxDrawnAngle; writing stops early once `out` is no longer ok.
void writeHelixDrawing(LineWriter& out, std::string_view layer, const HelixParameters& parameters);

} // namespace quelix

#pragma once

#include "conversion/helix_geometry.h"
#include "conversion/line_writer.h"
#include "conversion/spring_design.h"
#include "conversion/spring_profile.h"

#include <cstddef>
#include <string_view>

namespace quelix {

// The layer of every geometry record.
inline constexpr std::string_view kLayerName = "0";

// Writes the entity records of the drawing and the end of the file: origin point,
// cross lines, base circle, axis, the helix as a 3D polyline with a vertex every 5
// degrees, and six labels of the parameters. The caller has refused turn counts beyond
// kMaxDrawnAngle; writing stops early once `out` is no longer ok.
void writeHelixDrawing(LineWriter& out, std::string_view layer, const HelixParameters& parameters);

// The same, with the vertex records formatted on the calling thread when `workers` is 0,
// else on that many threads ahead of the writing. The bytes are the same either way.
void writeHelixDrawing(LineWriter& out, std::string_view layer, const HelixParameters& parameters, unsigned workers);

// The drawing of a spring: the same records, with the polyline following the spring's
// centre line (SpringCentreLine), the axis up to the free length, the six labels recording
// its mean diameter, active pitch, active coils, direction, diameter increment and a pitch
// increment of 0, and above them six more lines for the spring: 線径=, 端部=, 有効巻数=,
// 総巻数=, 自由長= and ばね定数= (N/mm), in Shift-JIS as the template's code page asks.
void writeSpringDrawing(LineWriter& out, std::string_view layer, const SpringDesign& spring);

// The drawing of a plain helix by rows: the same records, the polyline following the
// profile (SpringCentreLine), the axis up to its rise, the six labels recording the start
// diameter and pitch, the rows' coils and increments of 0, and above them the rows,
// "プロファイル=3:6:20 2:9:24" in Shift-JIS, as many rows a line as fit in 200 bytes.
// A spring with a profile has the same lines above its own.
void writeProfileHelixDrawing(
    LineWriter& out, std::string_view layer, const HelixParameters& parameters, const SpringProfile& profile);

// The threads the first form formats with: none for a helix of a single block of
// vertices, as many as the machine has for a longer one.
unsigned formattingWorkers(std::size_t vertexCount, std::string_view layer);

} // namespace quelix

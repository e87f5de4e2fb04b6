#pragma once

#include <optional>
#include <string_view>

namespace quelix {

// What a run writes: the centre line in the DXF drawing (the classic drawing), the
// wire as a closed mesh in the DXF drawing, the wire as a binary STL file, or the
// spring's 2D drawing with its table for a maker (spring_sheet.h).
enum class DrawingKind { CentreLine, Wire, Stl, Sheet };

// "centre-line", "wire", "stl", "sheet": the names `--drawing` and the batch column take.
constexpr std::string_view drawingKindName(DrawingKind kind)
{
    switch (kind) {
    case DrawingKind::CentreLine:
        return "centre-line";
    case DrawingKind::Wire:
        return "wire";
    case DrawingKind::Stl:
        return "stl";
    case DrawingKind::Sheet:
        return "sheet";
    }
    return {};
}

// The kind of its name, ASCII case and surrounding blanks ignored; nullopt for any other
// text. An empty text is the classic drawing.
std::optional<DrawingKind> drawingKindFromName(std::string_view name);

} // namespace quelix

#include "conversion/drawing_kind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace quelix {

std::optional<DrawingKind> drawingKindFromName(std::string_view name)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    if (name.empty())
        return DrawingKind::CentreLine;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    for (const DrawingKind kind : {DrawingKind::CentreLine, DrawingKind::Wire, DrawingKind::Stl, DrawingKind::Sheet}) {
        if (lower == drawingKindName(kind))
            return kind;
    }
    return std::nullopt;
}

} // namespace quelix

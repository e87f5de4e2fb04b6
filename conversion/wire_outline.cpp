#include "conversion/wire_outline.h"

#include <algorithm>
#include <cmath>

namespace quelix {

WireOutline wireOutline(std::span<const Point2> centreLine, double wireDiameter, double lowest, double highest)
{
    WireOutline outline;
    const std::size_t count = centreLine.size();
    if (count < 2)
        return outline;
    outline.left.reserve(count);
    outline.right.reserve(count);
    const double half = wireDiameter / 2;
    Point2 lastNormal{0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        // The direction of travel from the neighbours on either side (one side at the ends).
        const Point2 before = centreLine[i == 0 ? 0 : i - 1];
        const Point2 after = centreLine[i + 1 == count ? i : i + 1];
        const double dx = after.x - before.x;
        const double dy = after.y - before.y;
        const double length = std::hypot(dx, dy);
        // Where the line doubles back on itself in this view, keep the last side.
        const Point2 normal = length > 0 ? Point2{-dy / length, dx / length} : lastNormal;
        lastNormal = normal;
        const Point2 p = centreLine[i];
        outline.left.push_back({p.x + normal.x * half, std::clamp(p.y + normal.y * half, lowest, highest)});
        outline.right.push_back({p.x - normal.x * half, std::clamp(p.y - normal.y * half, lowest, highest)});
    }
    return outline;
}

} // namespace quelix

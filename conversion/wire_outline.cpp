#include "conversion/wire_outline.h"

#include <algorithm>
#include <cmath>

namespace quelix {
namespace {

// How many points on either side a fold is looked for among: a quarter turn of a
// centre line with a point every 5 degrees, far more than any fold spans.
constexpr std::size_t kFoldReach = 18;

// Whether `point`, offset from point `index` of the line, lies closer than `half` to
// another point of the line nearby: then it is inside the wire.
bool insideWire(std::span<const Point2> line, std::size_t index, Point2 point, double half)
{
    const double limit = half * half * (1 - 1e-9);
    const std::size_t first = index > kFoldReach ? index - kFoldReach : 0;
    const std::size_t last = std::min(line.size() - 1, index + kFoldReach);
    for (std::size_t other = first; other <= last; ++other) {
        const double dx = line[other].x - point.x;
        const double dy = line[other].y - point.y;
        if (other != index && dx * dx + dy * dy < limit)
            return true;
    }
    return false;
}

} // namespace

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
        const Point2 left{p.x + normal.x * half, p.y + normal.y * half};
        const Point2 right{p.x - normal.x * half, p.y - normal.y * half};
        outline.leftInside.push_back(insideWire(centreLine, i, left, half));
        outline.rightInside.push_back(insideWire(centreLine, i, right, half));
        outline.left.push_back({left.x, std::clamp(left.y, lowest, highest)});
        outline.right.push_back({right.x, std::clamp(right.y, lowest, highest)});
    }
    return outline;
}

} // namespace quelix

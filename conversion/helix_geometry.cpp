#include "conversion/helix_geometry.h"

namespace quelix {

FinalAngle finalAngle(double turns)
{
    const double angle = std::nearbyint(360 * turns);
    if (!(angle <= kMaxDrawnAngle))
        return {0, false};
    if (angle < 0)
        return {-1, true};
    return {static_cast<std::int32_t>(angle), true};
}

HelixGeometry helixGeometry(const HelixParameters& p)
{
    const double d = p.diameter;
    HelixGeometry g;
    g.crossStart = ((-d) / 2) * 1.2;
    g.crossEnd = (d / 2) * 1.2;
    g.baseRadius = d / 2;
    g.axisTop = p.pitch * p.turns;
    g.textHeight = d / 10;
    // 1.2 × k is itself a double product: 7.199999999999999 for k = 6, not 7.2.
    for (std::size_t row = 0; row < g.labelBaselines.size(); ++row) {
        const int k = 6 - static_cast<int>(row);
        g.labelBaselines[row] = g.crossEnd + (1.2 * k) * g.textHeight;
    }
    g.lastAngle = finalAngle(p.turns).degrees;
    return g;
}

} // namespace quelix

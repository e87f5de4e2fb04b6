#include "conversion/preview_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelix {

Point2 projectPoint(const Point3& point, PreviewView view, const ViewAngles& angles)
{
    switch (view) {
    case PreviewView::Top:
        return {point.x, point.y};
    case PreviewView::Front:
        return {point.x, point.z};
    case PreviewView::Turned:
        break;
    }
    const double azimuth = angles.azimuthDegrees * kRadiansPerDegree;
    const double elevation = angles.elevationDegrees * kRadiansPerDegree;
    const double across = point.x * std::cos(azimuth) - point.y * std::sin(azimuth);
    const double depth = point.x * std::sin(azimuth) + point.y * std::cos(azimuth);
    return {across, point.z * std::cos(elevation) + depth * std::sin(elevation)};
}

ViewFit::ViewFit(Point2 centre, double halfWidth, double halfHeight, const PixelRect& rect, double margin)
    : centre_(centre)
    , pixelCentre_{rect.left + rect.width / 2, rect.top + rect.height / 2}
{
    const double roomAcross = std::max(rect.width - 2 * margin, 1.0) / 2;
    const double roomUp = std::max(rect.height - 2 * margin, 1.0) / 2;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const double scaleAcross = halfWidth > 0 ? roomAcross / halfWidth : kNone;
    const double scaleUp = halfHeight > 0 ? roomUp / halfHeight : kNone;
    scale_ = std::min(scaleAcross, scaleUp);
    if (scale_ == kNone)
        scale_ = 1.0;
    // A drawing smaller than the smallest normal double would need an infinite scale.
    scale_ = std::min(scale_, std::numeric_limits<double>::max());
}

PolylineSimplifier::PolylineSimplifier(double tolerance)
    : tolerance_(tolerance)
{
}

std::size_t PolylineSimplifier::SegmentHash::operator()(const SegmentKey& key) const
{
    const auto bits = [](std::int32_t value) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)); };
    std::uint64_t hash = (bits(key.from.x) << 32 | bits(key.from.y)) * 0x9E3779B97F4A7C15ULL;
    hash ^= (bits(key.to.x) << 32 | bits(key.to.y)) + 0x7F4A7C159E3779B9ULL + (hash << 6) + (hash >> 2);
    return static_cast<std::size_t>(hash);
}

PolylineSimplifier::Cell PolylineSimplifier::cellOf(Point2 pixel) const
{
    // Far outside any picture, points are only clamped: they stay off the picture.
    constexpr double kLimit = 1e9;
    const auto cell = [&](double value) {
        const double rounded = std::round(value / tolerance_);
        return std::isnan(rounded) ? 0 : static_cast<std::int32_t>(std::clamp(rounded, -kLimit, kLimit));
    };
    return {cell(pixel.x), cell(pixel.y)};
}

void PolylineSimplifier::add(Point2 pixel)
{
    const Cell cell = cellOf(pixel);
    if (!hasLast_) {
        hasLast_ = true;
        last_ = cell;
        return;
    }
    if (cell == last_)
        return;
    SegmentKey key{last_, cell};
    if (key.to.x < key.from.x || (key.to.x == key.from.x && key.to.y < key.from.y))
        std::swap(key.from, key.to);
    if (seen_.insert(key).second) {
        const auto point = [&](Cell c) { return Point2{c.x * tolerance_, c.y * tolerance_}; };
        segments_.push_back({point(last_), point(cell)});
    }
    last_ = cell;
}

} // namespace quelix

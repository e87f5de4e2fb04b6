#pragma once

#include "conversion/helix_geometry.h"

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <unordered_set>
#include <vector>

namespace quelix {

// The preview's views of a drawing: from above (X–Y), from the front (X–Z), and turned
// by the user's angles. The maths here knows no toolkit, so that every front end draws
// the same picture with its own painter.
enum class PreviewView { Top, Front, Turned };
inline constexpr std::size_t kPreviewViewCount = 3;

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

struct Point2 {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Point2&, const Point2&) = default;
};

// The turned view: the drawing turned about its axis by `azimuthDegrees`, then seen
// from `elevationDegrees` above the X–Y plane (90 is the top view, 0 the front view).
struct ViewAngles {
    double azimuthDegrees = -35.0;
    double elevationDegrees = 25.0;
};

// Where a point of the drawing lands on a view's plane, in the drawing's units: x to the
// right, y upwards.
Point2 projectPoint(const Point3& point, PreviewView view, const ViewAngles& angles = {});

// A widget's rectangle in pixels, y counted downwards as painters count it.
struct PixelRect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// Maps a region of a view's plane onto a rectangle: one scale for both axes, y turned
// downwards, the region's centre on the rectangle's centre and `margin` pixels kept free.
class ViewFit {
public:
    ViewFit() = default;
    // The region: `centre` ± `halfWidth` across and ± `halfHeight` up; halves of 0 are
    // left out of the scale (a point fills nothing), and both 0 give a scale of 1.
    ViewFit(Point2 centre, double halfWidth, double halfHeight, const PixelRect& rect, double margin);

    Point2 toPixels(Point2 point) const
    {
        return {pixelCentre_.x + (point.x - centre_.x) * scale_, pixelCentre_.y - (point.y - centre_.y) * scale_};
    }
    double scale() const { return scale_; } // pixels per unit of the drawing

private:
    Point2 centre_;
    Point2 pixelCentre_;
    double scale_ = 1.0;
};

struct Segment {
    Point2 from;
    Point2 to;
};

// Turns a long polyline in pixels into segments that draw the same picture: each point is
// moved to a grid of `tolerance` pixels (so by at most 0.71 of it), points that land where
// the last one did are dropped, and a segment already drawn, such as the same stretch of
// a thousand overlapping turns, is drawn once. Memory grows with the segments kept, which
// the picture's size bounds, not with the points given.
class PolylineSimplifier {
public:
    explicit PolylineSimplifier(double tolerance);

    void add(Point2 pixel);
    // Starts a new polyline that does not join the last one.
    void breakLine() { hasLast_ = false; }
    const std::vector<Segment>& segments() const { return segments_; }

private:
    struct Cell {
        std::int32_t x, y;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    struct SegmentKey {
        Cell from, to;
        friend bool operator==(const SegmentKey&, const SegmentKey&) = default;
    };
    struct SegmentHash {
        std::size_t operator()(const SegmentKey& key) const;
    };
    Cell cellOf(Point2 pixel) const;

    double tolerance_;
    bool hasLast_ = false;
    Cell last_{};
    std::unordered_set<SegmentKey, SegmentHash> seen_;
    std::vector<Segment> segments_;
};

} // namespace quelix

#include "conversion/wire_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quelix {
namespace {

// The most an arc of the outline turns between two of its points: its chords then lie at
// most 0.4 % of half the wire inside it.
constexpr double kArcStep = std::numbers::pi / 18;
// A point nearer the centre line than this share of half the wire lies inside the wire:
// less than 1 leaves the chords of the arcs, which lie a hair inside, drawn.
constexpr double kInsideShare = 0.99;
// The most cells a segment of the centre line has in the grid that finds the wire's
// pieces near a point, on average.
constexpr double kCellsPerSegment = 4;

Point2 operator-(Point2 a, Point2 b)
{
    return {a.x - b.x, a.y - b.y};
}

Point2 along(Point2 from, Point2 direction, double t)
{
    return {from.x + direction.x * t, from.y + direction.y * t};
}

struct Interval {
    double from = std::numeric_limits<double>::infinity();
    double to = -std::numeric_limits<double>::infinity();
    bool empty() const { return !(from < to); }
};

// Where `low` < p + q·t < `high`.
Interval between(double p, double q, double low, double high)
{
    if (q == 0)
        return low < p && p < high
            ? Interval{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}
            : Interval{};
    const double t1 = (low - p) / q;
    const double t2 = (high - p) / q;
    return {std::min(t1, t2), std::max(t1, t2)};
}

// Where the line a + t·v lies nearer than `radius` to the segment c–d: an interval, since
// the region is convex; it is the disc around either end or the strip between them.
Interval nearSegment(Point2 a, Point2 v, Point2 c, Point2 d, double radius)
{
    Interval near;
    const auto take = [&](Interval part) {
        if (!part.empty())
            near = {std::min(near.from, part.from), std::max(near.to, part.to)};
    };
    const double vv = v.x * v.x + v.y * v.y;
    for (const Point2 centre : {c, d}) {
        const Point2 w = a - centre;
        const double b = w.x * v.x + w.y * v.y;
        const double gap = w.x * w.x + w.y * w.y - radius * radius;
        if (vv == 0) {
            if (gap < 0)
                take(between(0, 0, -1, 1));
            continue;
        }
        const double discriminant = b * b - vv * gap;
        if (discriminant > 0) {
            const double root = std::sqrt(discriminant);
            take({(-b - root) / vv, (-b + root) / vv});
        }
    }
    const Point2 e = d - c;
    const double length = std::hypot(e.x, e.y);
    if (length > 0) {
        const Point2 w = a - c;
        const Interval alongIt = between((w.x * e.x + w.y * e.y) / length, (v.x * e.x + v.y * e.y) / length, 0, length);
        const Interval across
            = between((e.x * w.y - e.y * w.x) / length, (e.x * v.y - e.y * v.x) / length, -radius, radius);
        take({std::max(alongIt.from, across.from), std::min(alongIt.to, across.to)});
    }
    return near;
}

// The centre line's segments by the cells of a grid they come near, so that the pieces of
// wire near a point are found without going through all of them: the cells in one array,
// each listing its segments in another.
class SegmentGrid {
public:
    SegmentGrid(const std::vector<Point2>& line, double reach)
        : line_(line)
        , reach_(reach)
    {
        double total = 0;
        left_ = line.front().x;
        bottom_ = line.front().y;
        double right = left_;
        double top = bottom_;
        for (std::size_t i = 1; i < line.size(); ++i) {
            total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
            left_ = std::min(left_, line[i].x);
            right = std::max(right, line[i].x);
            bottom_ = std::min(bottom_, line[i].y);
            top = std::max(top, line[i].y);
        }
        left_ -= reach;
        bottom_ -= reach;
        // About a segment or a wire's width a side, whichever is more, so that a query
        // looks at a few cells; and no more cells than a few for each segment.
        const double segments = static_cast<double>(std::max<std::size_t>(line.size() - 1, 1));
        const double width = right + reach - left_;
        const double height = top + reach - bottom_;
        cell_ = std::max({2 * reach, total / segments, std::sqrt(width * height / (kCellsPerSegment * segments))});
        columns_ = static_cast<std::size_t>(width / cell_) + 1;
        rows_ = static_cast<std::size_t>(height / cell_) + 1;
        std::vector<std::size_t> counts(columns_ * rows_ + 1, 0);
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            forCells(line[i], line[i + 1], [&](std::size_t cell) {
                ++counts[cell + 1];
                return false;
            });
        for (std::size_t cell = 1; cell < counts.size(); ++cell)
            counts[cell] += counts[cell - 1];
        starts_ = counts;
        entries_.resize(counts.back());
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            forCells(line[i], line[i + 1], [&](std::size_t cell) {
                entries_[counts[cell]++] = i;
                return false;
            });
        seen_.assign(line.size(), 0);
    }

    // Calls `visit` once with each segment that may come within the reach of a - b, until
    // it returns true.
    template <typename Visit> void near(Point2 a, Point2 b, Visit visit)
    {
        ++stamp_;
        forCells(a, b, [&](std::size_t cell) {
            for (std::size_t at = starts_[cell]; at < starts_[cell + 1]; ++at) {
                const std::size_t segment = entries_[at];
                if (seen_[segment] != stamp_) {
                    seen_[segment] = stamp_;
                    if (visit(line_[segment], line_[segment + 1]))
                        return true;
                }
            }
            return false;
        });
    }

private:
    std::size_t index(double value, double origin, std::size_t count) const
    {
        const double cell = std::floor((value - origin) / cell_);
        return static_cast<std::size_t>(std::clamp(cell, 0.0, static_cast<double>(count - 1)));
    }

    // Calls `each` with each cell that a - b comes within the reach of, until it returns
    // true.
    template <typename Each> void forCells(Point2 a, Point2 b, Each each) const
    {
        const std::size_t x0 = index(std::min(a.x, b.x) - reach_, left_, columns_);
        const std::size_t x1 = index(std::max(a.x, b.x) + reach_, left_, columns_);
        const std::size_t y0 = index(std::min(a.y, b.y) - reach_, bottom_, rows_);
        const std::size_t y1 = index(std::max(a.y, b.y) + reach_, bottom_, rows_);
        for (std::size_t y = y0; y <= y1; ++y) {
            for (std::size_t x = x0; x <= x1; ++x) {
                if (each(y * columns_ + x))
                    return;
            }
        }
    }

    const std::vector<Point2>& line_;
    double reach_;
    double left_ = 0;
    double bottom_ = 0;
    double cell_ = 1;
    std::size_t columns_ = 1;
    std::size_t rows_ = 1;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> entries_;
    std::vector<unsigned> seen_;
    unsigned stamp_ = 0;
};

// The closed path around the line at `half` from it: along its left side, round its last
// point, back along its right side and round its first point; round where the line bends
// away from a side, straight (through the wire, to be cut off) where it bends towards it.
std::vector<Point2> offsetLoop(const std::vector<Point2>& line, double half)
{
    std::vector<Point2> loop;
    const auto arc = [&](Point2 centre, double from, double turn) {
        const auto steps = static_cast<int>(std::ceil(std::abs(turn) / kArcStep));
        for (int step = 0; step <= steps; ++step) {
            const double angle = from + turn * step / std::max(steps, 1);
            loop.push_back({centre.x + half * std::cos(angle), centre.y + half * std::sin(angle)});
        }
    };
    const auto at = [&](Point2 centre, double angle) {
        loop.push_back({centre.x + half * std::cos(angle), centre.y + half * std::sin(angle)});
    };
    const auto leftSide = [&](const std::vector<Point2>& points) {
        const auto normal = [&](std::size_t segment) {
            const Point2 d = points[segment + 1] - points[segment];
            return std::atan2(d.x, -d.y); // the direction, turned left
        };
        at(points.front(), normal(0));
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            const double before = normal(i - 1);
            double turn = std::remainder(normal(i) - before, 2 * std::numbers::pi);
            const Point2 in = points[i] - points[i - 1];
            const Point2 out = points[i + 1] - points[i];
            if (std::abs(turn) <= kArcStep) {
                // A gentle bend: one point, between the two sides' normals.
                at(points[i], before + turn / 2);
            } else if (in.x * out.y - in.y * out.x < 0) {
                // Bending right, the left side goes round the outside of the bend.
                if (turn > 0)
                    turn -= 2 * std::numbers::pi;
                arc(points[i], before, turn);
            } else {
                at(points[i], before);
                at(points[i], normal(i));
            }
        }
        // Round the end, from its left to its right.
        arc(points.back(), normal(points.size() - 2), -std::numbers::pi);
    };
    leftSide(line);
    std::vector<Point2> reversed(line.rbegin(), line.rend());
    leftSide(reversed);
    return loop;
}

// Collects the visible pieces of a path into polylines.
class Runs {
public:
    explicit Runs(std::vector<std::vector<Point2>>& runs)
        : runs_(runs)
    {
    }
    void piece(Point2 from, Point2 to, bool joined)
    {
        if (!joined || !open_) {
            finish();
            runs_.push_back({from});
            open_ = true;
        }
        runs_.back().push_back(to);
    }
    void finish()
    {
        if (open_ && runs_.back().size() < 2)
            runs_.pop_back();
        open_ = false;
    }

private:
    std::vector<std::vector<Point2>>& runs_;
    bool open_ = false;
};

// The parts of a - b that no interval of `hidden` covers, as parameters from 0 to 1.
template <typename Each> void visibleParts(std::vector<Interval>& hidden, Each each)
{
    std::sort(hidden.begin(), hidden.end(), [](const Interval& x, const Interval& y) { return x.from < y.from; });
    double start = 0;
    for (const Interval& part : hidden) {
        if (part.from > start)
            each(start, std::min(part.from, 1.0));
        start = std::max(start, part.to);
        if (start >= 1)
            return;
    }
    if (start < 1)
        each(start, 1.0);
}

} // namespace

WireOutline wireOutline(std::span<const Point2> centreLine, double wireDiameter, double lowest, double highest)
{
    WireOutline outline;
    const double half = wireDiameter / 2;
    if (!(half > 0) || !std::isfinite(half))
        return outline;
    std::vector<Point2> line;
    for (const Point2& point : centreLine) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return outline;
        if (line.empty() || !(point == line.back()))
            line.push_back(point);
    }
    if (line.empty())
        return outline;
    if (line.size() == 1)
        line.push_back(line.front()); // a single point: its disc
    const bool dot = line.size() == 2 && line[0] == line[1];
    if (dot)
        line[1].x += half * 1e-9; // a direction to go round it by

    SegmentGrid grid(line, half);
    const double inside = half * kInsideShare;
    std::vector<Interval> hidden;
    const auto hide = [&](Point2 a, Point2 b, double radius) {
        const Point2 v = b - a;
        hidden.clear();
        const double low = std::min(a.x, b.x) - radius;
        const double high = std::max(a.x, b.x) + radius;
        const double under = std::min(a.y, b.y) - radius;
        const double over = std::max(a.y, b.y) + radius;
        grid.near(a, b, [&](Point2 c, Point2 d) {
            // Too far to touch: cheaper to see than the distance.
            if (std::max(c.x, d.x) < low || std::min(c.x, d.x) > high || std::max(c.y, d.y) < under
                || std::min(c.y, d.y) > over)
                return false;
            const Interval near = nearSegment(a, v, c, d, radius);
            if (near.empty() || near.to <= 0 || near.from >= 1)
                return false;
            hidden.push_back(near);
            // Hidden whole: nothing more to learn of it.
            return near.from <= 0 && near.to >= 1;
        });
    };

    // The offset curves, without what lies inside the wire or beyond the seats.
    Runs runs(outline.runs);
    const std::vector<Point2> loop = offsetLoop(line, half);
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
        const Point2 a = loop[i];
        const Point2 b = loop[i + 1];
        if (a == b)
            continue;
        hide(a, b, inside);
        const Point2 v = b - a;
        const Interval band = between(a.y, v.y, lowest, highest);
        hidden.push_back({-std::numeric_limits<double>::infinity(), band.empty() ? 2.0 : band.from});
        hidden.push_back({band.empty() ? -1.0 : band.to, std::numeric_limits<double>::infinity()});
        visibleParts(
            hidden, [&](double from, double to) { runs.piece(along(a, v, from), along(a, v, to), from == 0); });
    }
    runs.finish();

    // The seats' lines across the wire, where they cut it.
    double left = line.front().x, right = left;
    for (const Point2& point : line) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
    }
    for (const double seat : {lowest, highest}) {
        if (!std::isfinite(seat))
            continue;
        const Point2 a{left - 2 * half, seat};
        const Point2 b{right + 2 * half, seat};
        hide(a, b, half);
        std::sort(hidden.begin(), hidden.end(), [](const Interval& x, const Interval& y) { return x.from < y.from; });
        // The pieces of the seat inside the wire: the covering intervals, joined.
        Interval cut;
        const auto draw = [&] {
            if (!cut.empty() && (cut.to - cut.from) * (b.x - a.x) > half * 1e-3)
                outline.runs.push_back({along(a, b - a, cut.from), along(a, b - a, cut.to)});
        };
        for (const Interval& part : hidden) {
            if (!cut.empty() && part.from <= cut.to) {
                cut.to = std::max(cut.to, part.to);
                continue;
            }
            draw();
            cut = part;
        }
        draw();
    }
    return outline;
}

} // namespace quelix

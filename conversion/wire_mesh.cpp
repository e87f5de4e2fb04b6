#include "conversion/wire_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quelix {
namespace {

Point3 operator+(const Point3& a, const Point3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point3 operator-(const Point3& a, const Point3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3 operator*(const Point3& a, double k)
{
    return {a.x * k, a.y * k, a.z * k};
}
double dot(const Point3& a, const Point3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point3 cross(const Point3& a, const Point3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Point3 normalised(const Point3& a)
{
    return a * (1 / std::sqrt(dot(a, a)));
}

// The corners' angles around the wire, half a side off the direction that faces the next
// coil, so that a side faces it.
struct CornerAngles {
    std::array<double, kWireSides> cosines{};
    std::array<double, kWireSides> sines{};
    CornerAngles()
    {
        for (std::size_t j = 0; j < kWireSides; ++j) {
            const double angle = (static_cast<double>(j) + 0.5) * 2 * std::numbers::pi / kWireSides;
            cosines[j] = std::cos(angle);
            sines[j] = std::sin(angle);
        }
    }
};
const CornerAngles kCorners;

struct WorkTriangle {
    std::array<std::uint32_t, 3> v;
    bool temporary; // a cap over a cut between pieces, there only to close a ground cut
};

// A piece while it is built: every vertex with an identity that is the same in every piece,
// so that a cut point on an edge is made once and lands in the same place in each piece.
struct Work {
    std::vector<Point3> points;
    std::vector<std::uint64_t> ids;
    std::vector<WorkTriangle> triangles;
    std::uint64_t nextId = 0;

    std::uint32_t add(const Point3& point, std::uint64_t id)
    {
        points.push_back(point);
        ids.push_back(id);
        return static_cast<std::uint32_t>(points.size() - 1);
    }
};

// Fills one loop of a cut face with triangles turning as the loop turns, by cutting off
// ears in the cut's plane, the best-shaped ear first: a cut face is a long, thin crescent,
// and the first ear that fits would leave triangles that are nearly lines, which mesh
// checks misjudge.
void fillLoop(Work& w, std::vector<std::uint32_t> loop)
{
    if (loop.size() < 3)
        return;
    const auto& p = w.points;
    double area = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Point3& a = p[loop[i]];
        const Point3& b = p[loop[(i + 1) % loop.size()]];
        area += a.x * b.y - b.x * a.y;
    }
    const double sense = area >= 0 ? 1.0 : -1.0;
    const auto turn = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Point3& pa = p[a];
        const Point3& pb = p[b];
        const Point3& pc = p[c];
        return sense * ((pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x));
    };
    const auto squared = [&](std::uint32_t a, std::uint32_t b) {
        const double dx = p[b].x - p[a].x;
        const double dy = p[b].y - p[a].y;
        return dx * dx + dy * dy;
    };
    const auto same = [&](std::uint32_t a, std::uint32_t b) { return p[a].x == p[b].x && p[a].y == p[b].y; };
    const auto empty = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        for (const std::uint32_t other : loop) {
            if (other == a || other == b || other == c || same(other, a) || same(other, b) || same(other, c))
                continue;
            if (turn(a, b, other) > 0 && turn(b, c, other) > 0 && turn(c, a, other) > 0)
                return false;
        }
        return true;
    };
    // A corner on a stretch of the loop that is straight, or nearly (a cap's line across the
    // cut, its corners moved onto the plane), is no ear, and left to the last it would make
    // a face of next to no area: while there is one, the ears beside such corners go first.
    const auto straight = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return std::abs(turn(a, b, c)) <= 1e-4 * std::sqrt(squared(a, b) * squared(b, c));
    };
    for (std::size_t m = loop.size(); m > 3; m = loop.size()) {
        std::vector<bool> onStraight(m);
        bool anyStraight = false;
        for (std::size_t i = 0; i < m; ++i) {
            onStraight[i] = straight(loop[(i + m - 1) % m], loop[i], loop[(i + 1) % m]);
            anyStraight = anyStraight || onStraight[i];
        }
        std::size_t ear = m;
        double bestShape = 0.0;
        bool bestBesideStraight = false;
        std::size_t sharpest = 0;
        double sharpestTurn = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < m; ++i) {
            const std::uint32_t a = loop[(i + m - 1) % m];
            const std::uint32_t b = loop[i];
            const std::uint32_t c = loop[(i + 1) % m];
            const double bend = turn(a, b, c);
            if (bend > sharpestTurn) {
                sharpestTurn = bend;
                sharpest = i;
            }
            if (bend <= 0 || onStraight[i])
                continue;
            const bool besideStraight = anyStraight && (onStraight[(i + m - 1) % m] || onStraight[(i + 1) % m]);
            if (bestBesideStraight && !besideStraight)
                continue;
            // Twice the area over the sum of the squared sides: 2/√3 for an equilateral
            // triangle, near 0 for one that is nearly a line.
            const double shape = bend / (squared(a, b) + squared(b, c) + squared(c, a));
            if ((shape > bestShape || (besideStraight && !bestBesideStraight)) && empty(a, b, c)) {
                bestShape = shape;
                bestBesideStraight = besideStraight;
                ear = i;
            }
        }
        // Rounding can hide every ear of a loop that is nearly a line; the sharpest corner
        // is then the best one to cut.
        if (ear == m)
            ear = sharpest;
        w.triangles.push_back({{loop[(ear + m - 1) % m], loop[ear], loop[(ear + 1) % m]}, false});
        loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    w.triangles.push_back({{loop[0], loop[1], loop[2]}, false});
}

// Cuts away what lies beyond the plane z = level (below it when `keepAbove`) and closes
// the cut with flat faces, whose edges are the cut edges of the triangles, run backwards.
// A corner within `snap` of the plane is first moved onto it: a cut passing that close to a
// corner would leave faces of next to no area, which mesh checks working in single
// precision with a fixed tolerance (FreeCAD's) take for faces that cross. It depends on the
// corner alone, so every piece moves it alike.
void cutByPlane(Work& w, double level, bool keepAbove, double snap)
{
    for (Point3& point : w.points) {
        if (std::abs(point.z - level) <= snap)
            point.z = level;
    }
    const auto inside = [&](std::uint32_t v) { return keepAbove ? w.points[v].z >= level : w.points[v].z <= level; };
    std::unordered_map<std::uint64_t, std::uint32_t> cutPoints;
    const auto cutPoint = [&](std::uint32_t p, std::uint32_t q) {
        std::uint32_t a = p;
        std::uint32_t b = q;
        if (w.ids[a] > w.ids[b])
            std::swap(a, b);
        const std::uint64_t key = (w.ids[a] << 32U) | w.ids[b];
        if (const auto found = cutPoints.find(key); found != cutPoints.end())
            return found->second;
        // From the vertex of the lower identity, so that every piece computes the same point.
        const Point3 from = w.points[a];
        const Point3 to = w.points[b];
        // A corner on the plane is its own cut point: a copy would leave faces of no area.
        if (from.z == level)
            return a;
        if (to.z == level)
            return b;
        // The ends lie on either side of the plane, so they differ in height.
        const double span = to.z - from.z;
        const double t = span != 0 ? (level - from.z) / span : 0.0;
        const Point3 point = {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), level};
        const std::uint32_t index = w.add(point, w.nextId++);
        cutPoints.emplace(key, index);
        return index;
    };
    // A face lying in the plane is left to the cut face, which covers it.
    const auto flat = [&](const std::array<std::uint32_t, 3>& v) {
        return w.points[v[0]].z == level && w.points[v[1]].z == level && w.points[v[2]].z == level;
    };
    std::vector<WorkTriangle> kept;
    kept.reserve(w.triangles.size());
    for (const WorkTriangle& triangle : w.triangles) {
        const std::array<bool, 3> in = {inside(triangle.v[0]), inside(triangle.v[1]), inside(triangle.v[2])};
        const auto count = std::count(in.begin(), in.end(), true);
        if (count == 3) {
            if (!flat(triangle.v))
                kept.push_back(triangle);
            continue;
        }
        if (count == 0)
            continue;
        std::array<std::uint32_t, 4> polygon{};
        std::size_t size = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t next = (k + 1) % 3;
            if (in[k])
                polygon[size++] = triangle.v[k];
            if (in[k] != in[next])
                polygon[size++] = cutPoint(triangle.v[k], triangle.v[next]);
        }
        // A corner on the plane may stand for a cut point too: once is enough.
        std::size_t distinct = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (distinct == 0 || polygon[i] != polygon[distinct - 1])
                polygon[distinct++] = polygon[i];
        }
        if (distinct > 1 && polygon[distinct - 1] == polygon[0])
            --distinct;
        for (std::size_t i = 1; i + 1 < distinct; ++i) {
            const std::array<std::uint32_t, 3> part = {polygon[0], polygon[i], polygon[i + 1]};
            if (!flat(part))
                kept.push_back({part, triangle.temporary});
        }
    }
    w.triangles = std::move(kept);

    // The kept faces, caps between pieces included, are closed but at the plane: the edges
    // that no other kept face runs the other way are the cut face's, which runs them
    // backwards.
    const auto key = [](std::uint32_t from, std::uint32_t to) { return (std::uint64_t{from} << 32U) | to; };
    std::unordered_set<std::uint64_t> edges;
    for (const WorkTriangle& triangle : w.triangles) {
        for (std::size_t k = 0; k < 3; ++k)
            edges.insert(key(triangle.v[k], triangle.v[(k + 1) % 3]));
    }
    std::unordered_map<std::uint32_t, std::uint32_t> cutEdges; // from → to, as the cut face runs
    for (const WorkTriangle& triangle : w.triangles) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t from = triangle.v[k];
            const std::uint32_t to = triangle.v[(k + 1) % 3];
            if (!edges.contains(key(to, from)))
                cutEdges.emplace(to, from);
        }
    }

    while (!cutEdges.empty()) {
        const std::uint32_t start = cutEdges.begin()->first;
        std::vector<std::uint32_t> loop = {start};
        std::uint32_t at = cutEdges.begin()->second;
        cutEdges.erase(cutEdges.begin());
        while (at != start) {
            loop.push_back(at);
            const auto next = cutEdges.find(at);
            if (next == cutEdges.end())
                break;
            at = next->second;
            cutEdges.erase(next);
        }
        fillLoop(w, std::move(loop));
    }
}

} // namespace

WireMesh::WireMesh(const SpringDesign& design)
    : line_(design)
    , radius_(design.wireDiameter / 2)
    , groundStart_(design.endType == EndType::ClosedGround || design.endType == EndType::OpenGround)
    , groundEnd_(groundStart_)
    , bottom_(line_.startHeight())
    , top_(line_.endHeight())
    , rings_(line_.vertexCount())
{
    constexpr std::size_t n = kWireSides;
    // A piece of k rings has k·n vertices and (k − 1)·2n triangles, and up to two caps.
    constexpr std::size_t mostRings = std::min((kMaxMeshVertices - 2) / n, (kMaxMeshFaces - 2 * n) / (2 * n) + 1);
    MeshPiece scratch;
    std::size_t first = 0;
    while (true) {
        std::size_t last = std::min(rings_ - 1, first + mostRings - 1);
        Range range{first, last, cutByGround(first, last), 0, 0};
        if (range.clipped) {
            // A cut adds vertices and faces: fewer rings until the piece fits.
            while (true) {
                build(first, last, true, scratch);
                if ((scratch.vertices.size() <= kMaxMeshVertices && scratch.triangles.size() <= kMaxMeshFaces)
                    || last == first + 1)
                    break;
                last = first + std::max<std::size_t>(1, (last - first) * 3 / 4);
            }
            range = {first, last, true, scratch.vertices.size(), scratch.triangles.size()};
        } else {
            const std::size_t caps = (first == 0 ? 1U : 0U) + (last == rings_ - 1 ? 1U : 0U);
            range.vertices = (last - first + 1) * n + caps;
            range.triangles = (last - first) * 2 * n + caps * n;
        }
        pieces_.push_back(range);
        triangles_ += range.triangles;
        if (last == rings_ - 1)
            break;
        first = last;
    }
}

WireMesh::Ring WireMesh::ring(std::size_t index) const
{
    const double turns = line_.vertexTurns(index);
    Ring ring{line_.pointAt(turns), {}};
    // The direction of the curve itself, by a central difference far below a vertex step.
    constexpr double h = 1e-6;
    const Point3 tangent = normalised(line_.pointAt(turns + h) - line_.pointAt(turns - h));
    const Point3 up = normalised(Point3{0, 0, 1} - tangent * tangent.z);
    const Point3 side = cross(tangent, up);
    // The next coil lies up and outwards by half the diameter increment: a side faces it.
    const double outwards = side.x * ring.centre.x + side.y * ring.centre.y >= 0 ? 1.0 : -1.0;
    const double lean = std::atan2(outwards * line_.diameterSlopeAt(turns) / 2, line_.pitchAt(turns));
    const Point3 a = up * std::cos(lean) + side * std::sin(lean);
    const Point3 b = side * std::cos(lean) - up * std::sin(lean);
    for (std::size_t j = 0; j < kWireSides; ++j)
        ring.corners[j] = ring.centre + (a * kCorners.cosines[j] + b * kCorners.sines[j]) * radius_;
    return ring;
}

bool WireMesh::cutByGround(std::size_t firstRing, std::size_t lastRing) const
{
    // The heights never fall, and no corner is further than the radius from its centre; a
    // corner within the snap of a plane is moved, so that piece is cut too.
    const double reach = radius_ + snapDistance();
    return (groundStart_ && line_.vertex(firstRing).z - reach <= bottom_)
        || (groundEnd_ && line_.vertex(lastRing).z + reach >= top_);
}

void WireMesh::build(std::size_t firstRing, std::size_t lastRing, bool clipped, MeshPiece& out) const
{
    constexpr std::size_t n = kWireSides;
    Work w;
    const std::size_t ringCount = lastRing - firstRing + 1;
    w.points.reserve(ringCount * n + 2);
    w.ids.reserve(ringCount * n + 2);
    w.triangles.reserve((ringCount - 1) * 2 * n + 2 * n);
    for (std::size_t i = firstRing; i <= lastRing; ++i) {
        const Ring ring = this->ring(i);
        for (std::size_t j = 0; j < n; ++j)
            w.add(ring.corners[j], i * n + j);
    }
    w.nextId = rings_ * n + rings_;
    const auto local = [&](std::size_t ringIndex, std::size_t corner) {
        return static_cast<std::uint32_t>((ringIndex - firstRing) * n + corner % n);
    };
    // A flat cap on a ring: the wire's end, or over a cut between pieces, to be dropped,
    // where a ground plane cuts that ring and its cut face must be closed in this piece.
    const auto cap = [&](std::size_t ringIndex, bool atStart) {
        const bool temporary = atStart ? ringIndex != 0 : ringIndex != rings_ - 1;
        if (temporary && !clipped)
            return;
        const std::uint32_t centre = w.add(line_.vertex(ringIndex), rings_ * n + ringIndex);
        for (std::size_t j = 0; j < n; ++j) {
            if (atStart)
                w.triangles.push_back({{centre, local(ringIndex, j + 1), local(ringIndex, j)}, temporary});
            else
                w.triangles.push_back({{centre, local(ringIndex, j), local(ringIndex, j + 1)}, temporary});
        }
    };
    cap(firstRing, true);
    for (std::size_t i = firstRing; i < lastRing; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            w.triangles.push_back({{local(i, j), local(i, j + 1), local(i + 1, j)}, false});
            w.triangles.push_back({{local(i, j + 1), local(i + 1, j + 1), local(i + 1, j)}, false});
        }
    }
    cap(lastRing, false);
    if (clipped) {
        if (groundStart_)
            cutByPlane(w, bottom_, true, snapDistance());
        if (groundEnd_)
            cutByPlane(w, top_, false, snapDistance());
    }

    // Only the vertices the kept triangles use, in the order they were made.
    constexpr std::uint32_t kUnused = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> renumbered(w.points.size(), kUnused);
    for (const WorkTriangle& triangle : w.triangles) {
        if (!triangle.temporary) {
            for (const std::uint32_t v : triangle.v)
                renumbered[v] = 0;
        }
    }
    out.vertices.clear();
    out.triangles.clear();
    for (std::size_t v = 0; v < w.points.size(); ++v) {
        if (renumbered[v] != kUnused) {
            renumbered[v] = static_cast<std::uint32_t>(out.vertices.size());
            out.vertices.push_back(w.points[v]);
        }
    }
    for (const WorkTriangle& triangle : w.triangles) {
        if (!triangle.temporary)
            out.triangles.push_back({renumbered[triangle.v[0]], renumbered[triangle.v[1]], renumbered[triangle.v[2]]});
    }
}

void WireMesh::piece(std::size_t index, MeshPiece& out) const
{
    const Range& range = pieces_[index];
    build(range.firstRing, range.lastRing, range.clipped, out);
}

double WireMesh::volume() const
{
    // Each triangle's tetrahedron with a point on the axis at mid-height, for the fewest
    // digits lost.
    const Point3 reference = {0, 0, (line_.startHeight() + line_.endHeight()) / 2};
    double total = 0.0;
    MeshPiece piece;
    for (std::size_t index = 0; index < pieces_.size(); ++index) {
        this->piece(index, piece);
        for (const auto& triangle : piece.triangles) {
            const Point3 a = piece.vertices[triangle[0]] - reference;
            const Point3 b = piece.vertices[triangle[1]] - reference;
            const Point3 c = piece.vertices[triangle[2]] - reference;
            total += dot(a, cross(b, c));
        }
    }
    return total / 6;
}

std::vector<DrawingFigure> wireFigures(const SpringDesign& design)
{
    const WireMesh mesh(design);
    return {{"wire_volume", mesh.volume()}, {"face_count", static_cast<double>(mesh.triangleCount())}};
}

} // namespace quelix

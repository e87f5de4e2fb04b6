#pragma once

#include "conversion/drawing_figures.h"
#include "conversion/helix_geometry.h"
#include "conversion/spring_design.h"
#include "conversion/spring_geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelix {

// The sides of the wire's polygon: its sides lie inside the wire's circle by at most
// d/2 · (1 − cos 7.5°) = 0.0043·d, within d/200.
inline constexpr std::size_t kWireSides = 24;

// How near a ground plane, in wire diameters, a corner is moved onto it before the cut.
inline constexpr double kGroundSnap = 0.01;

// DXF readers number a polyface mesh's vertices and count its faces in 16 bits.
inline constexpr std::size_t kMaxMeshVertices = 32767;
inline constexpr std::size_t kMaxMeshFaces = 32767;

// One piece of the wire's surface: its vertices and its triangles, each turning
// counter-clockwise seen from outside the wire.
struct MeshPiece {
    std::vector<Point3> vertices;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

// The wire as a closed surface: a tube of the wire's diameter around the spring's centre
// line (SpringCentreLine), a ring of kWireSides vertices at every centre-line vertex, in
// the plane square to the wire there, its corners on the wire's circle. The polygon is
// turned so that a side, not a corner, faces the next coil (up, and outwards by the
// diameter increment), where touching coils meet. Unground ends are closed by flat caps
// square to the wire; ground ends are cut flat by the planes of the centre line's first
// and last heights (0 and the free length) and closed there by the cut faces; corners within
// kGroundSnap·d of such a plane are moved onto it first, so that no cut leaves slivers.
//
// The surface comes in pieces of at most kMaxMeshVertices vertices and kMaxMeshFaces
// triangles, made one at a time so that memory stays the same whatever the spring. Each
// piece ends on a ring that the next one starts on, with the same coordinates, so that
// the pieces together are one closed surface.
class WireMesh {
public:
    explicit WireMesh(const SpringDesign& design);

    std::size_t pieceCount() const { return pieces_.size(); }
    // Fills `out` with the piece, reusing its memory.
    void piece(std::size_t index, MeshPiece& out) const;
    std::size_t pieceVertexCount(std::size_t index) const { return pieces_[index].vertices; }
    std::size_t pieceTriangleCount(std::size_t index) const { return pieces_[index].triangles; }

    std::size_t triangleCount() const { return triangles_; }
    // The volume the surface encloses, mm³, summed over every triangle.
    double volume() const;

private:
    struct Range {
        std::size_t firstRing;
        std::size_t lastRing;
        bool clipped; // a ground end's plane cuts it
        std::size_t vertices;
        std::size_t triangles;
    };
    struct Ring {
        Point3 centre;
        std::array<Point3, kWireSides> corners;
    };

    Ring ring(std::size_t index) const;
    double snapDistance() const { return 2 * radius_ * kGroundSnap; }
    bool cutByGround(std::size_t firstRing, std::size_t lastRing) const;
    void build(std::size_t firstRing, std::size_t lastRing, bool clipped, MeshPiece& out) const;

    SpringCentreLine line_;
    double radius_;
    bool groundStart_;
    bool groundEnd_;
    double bottom_;
    double top_;
    std::size_t rings_;
    std::vector<Range> pieces_;
    std::size_t triangles_ = 0;
};

// The figures of the wire model a run writes: wire_volume (mm³, the mesh's own) and
// face_count (its triangles).
std::vector<DrawingFigure> wireFigures(const SpringDesign& design);

} // namespace quelix

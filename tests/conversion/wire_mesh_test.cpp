// The wire model: its surface closed and turned outwards, its volume against the formula,
// its pieces within what DXF readers take, and the runs that write it as DXF and STL.
#include "conversion/convert_files.h"
#include "conversion/line_writer.h"
#include "conversion/messages.h"
#include "conversion/parameter_reading.h"
#include "conversion/spring_geometry.h"
#include "conversion/stl_writer.h"
#include "conversion/wire_mesh.h"

#include "tests/support/conversion_run.h"
#include "tests/support/failing_files.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace quelix {
namespace {

namespace fs = std::filesystem;

struct SpringCase {
    std::string_view name;
    std::string_view ends;
    std::string_view wire;
    std::string_view diameter;
    std::string_view pitch;
    std::string_view turns;
    std::string_view increment = "0";
    WindingDirection direction = WindingDirection::Right;
};

// Each end type, a conical spring growing and one shrinking, a left-handed one, a thick
// wire (index 4) and a thin one (index 40).
constexpr SpringCase kSprings[] = {
    {"closed", "closed", "2", "20", "6", "8"},
    {"closed_ground", "closed-ground", "2", "20", "6", "8"},
    {"open", "open", "2", "20", "6", "8"},
    {"open_ground", "open-ground", "2", "20", "6", "8"},
    {"conical_up", "closed-ground", "1", "10", "3", "5", "2"},
    {"conical_down", "closed", "1", "20", "3", "5", "-2"},
    {"left_handed", "closed-ground", "2", "20", "6", "8", "0", WindingDirection::Left},
    {"thick_wire", "open-ground", "5", "20", "9", "4"},
    {"thin_wire", "closed-ground", "0.5", "20", "2", "3"},
};

ConvertRequest requestFor(const SpringCase& spring)
{
    ConvertRequest request;
    request.spring.endType = spring.ends;
    request.spring.wire = spring.wire;
    request.diameter = spring.diameter;
    request.pitch = spring.pitch;
    request.turns = spring.turns;
    request.diameterIncrement = spring.increment;
    request.direction = spring.direction;
    return request;
}

SpringDesign designOf(const ConvertRequest& request)
{
    const ParameterReading reading = readParameters(request);
    EXPECT_TRUE(reading.accepted()) << reading.refusal;
    return reading.spring.value_or(SpringDesign{});
}

using Key = std::tuple<double, double, double>;

// The whole surface with the pieces' shared rings made one: a vertex is its coordinates.
struct Surface {
    std::map<Key, std::size_t> vertices;
    std::vector<std::array<std::size_t, 3>> triangles;
    std::vector<std::array<Point3, 3>> corners;
};

Surface surfaceOf(const WireMesh& mesh)
{
    Surface surface;
    MeshPiece piece;
    for (std::size_t index = 0; index < mesh.pieceCount(); ++index) {
        mesh.piece(index, piece);
        EXPECT_EQ(piece.vertices.size(), mesh.pieceVertexCount(index));
        EXPECT_EQ(piece.triangles.size(), mesh.pieceTriangleCount(index));
        EXPECT_LE(piece.vertices.size(), kMaxMeshVertices);
        EXPECT_LE(piece.triangles.size(), kMaxMeshFaces);
        std::vector<std::size_t> global(piece.vertices.size());
        for (std::size_t v = 0; v < piece.vertices.size(); ++v) {
            const Point3& p = piece.vertices[v];
            global[v] = surface.vertices.try_emplace(Key{p.x, p.y, p.z}, surface.vertices.size()).first->second;
        }
        for (const auto& t : piece.triangles) {
            surface.triangles.push_back({global[t[0]], global[t[1]], global[t[2]]});
            surface.corners.push_back({piece.vertices[t[0]], piece.vertices[t[1]], piece.vertices[t[2]]});
        }
    }
    return surface;
}

// The wire's cross-section, a circle of radius r, less what lies beyond a line e from its
// centre (e < 0: the centre is beyond it).
double keptArea(double r, double e)
{
    if (e >= r)
        return std::numbers::pi * r * r;
    if (e <= -r)
        return 0.0;
    return std::numbers::pi * r * r - (r * r * std::acos(e / r) - e * std::sqrt(r * r - e * e));
}

// The wire's volume from the formula, along the centre line: π·d²/4 a unit of length, less
// what the planes of ground ends cut away. A plane at height z0 lies (h − z0)/cos α from the
// centre within the cross-section, α the helix angle there.
double formulaVolume(const SpringDesign& design, bool ground)
{
    const SpringCentreLine line(design);
    const double r = design.wireDiameter / 2;
    const double bottom = line.startHeight();
    const double top = line.endHeight();
    const auto integrand = [&](double turns) {
        const double around = std::numbers::pi * line.diameterAt(turns);
        const double outwards = design.diameterIncrement / 2;
        const double rise = line.pitchAt(turns);
        const double speed = std::sqrt(around * around + outwards * outwards + rise * rise);
        const double cosAlpha = std::sqrt(around * around + outwards * outwards) / speed;
        const double h = line.heightAt(turns);
        double area = std::numbers::pi * r * r;
        if (ground) {
            area -= std::numbers::pi * r * r - keptArea(r, (h - bottom) / cosAlpha);
            area -= std::numbers::pi * r * r - keptArea(r, (top - h) / cosAlpha);
        }
        return area * speed;
    };
    const std::size_t steps = 200000;
    const double step = line.totalTurns() / steps;
    double sum = integrand(0) + integrand(line.totalTurns());
    for (std::size_t i = 1; i < steps; ++i)
        sum += integrand(step * static_cast<double>(i)) * (i % 2 == 1 ? 4 : 2);
    return sum * step / 3;
}

class WireMeshTable : public ::testing::TestWithParam<SpringCase> { };

TEST_P(WireMeshTable, IsOneClosedSurfaceTurnedOutwards)
{
    const SpringDesign design = designOf(requestFor(GetParam()));
    const WireMesh mesh(design);
    const Surface surface = surfaceOf(mesh);
    EXPECT_EQ(surface.triangles.size(), mesh.triangleCount());

    // Every edge is run once each way: two faces share it, turned the same way round.
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    for (const auto& t : surface.triangles) {
        ASSERT_TRUE(t[0] != t[1] && t[1] != t[2] && t[2] != t[0]) << "a face of no area";
        for (std::size_t k = 0; k < 3; ++k)
            ++edges[{t[k], t[(k + 1) % 3]}];
    }
    std::size_t unpaired = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            ++unpaired;
    }
    EXPECT_EQ(unpaired, 0U);
    // One surface without handles: V − E + F = 2.
    const auto euler = static_cast<std::int64_t>(surface.vertices.size()) - static_cast<std::int64_t>(edges.size() / 2)
        + static_cast<std::int64_t>(surface.triangles.size());
    EXPECT_EQ(euler, 2);

    // Turned outwards: the volume is positive, and the cut faces of ground ends face
    // down at the bottom and up at the top.
    EXPECT_GT(mesh.volume(), 0.0);
    const SpringCentreLine line(design);
    std::size_t bottomFaces = 0;
    std::size_t topFaces = 0;
    for (const auto& c : surface.corners) {
        const double normalZ = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
        if (c[0].z == line.startHeight() && c[1].z == line.startHeight() && c[2].z == line.startHeight()) {
            ++bottomFaces;
            EXPECT_LE(normalZ, 0.0);
        }
        if (c[0].z == line.endHeight() && c[1].z == line.endHeight() && c[2].z == line.endHeight()) {
            ++topFaces;
            EXPECT_GE(normalZ, 0.0);
        }
        // Nothing lies beyond the ground planes.
        for (const Point3& p : c) {
            if (design.endType == EndType::ClosedGround || design.endType == EndType::OpenGround) {
                EXPECT_GE(p.z, line.startHeight());
                EXPECT_LE(p.z, line.endHeight());
            }
        }
    }
    const bool ground = design.endType == EndType::ClosedGround || design.endType == EndType::OpenGround;
    EXPECT_EQ(bottomFaces > 0, ground);
    EXPECT_EQ(topFaces > 0, ground);
}

// The mesh's volume falls short of the wire's by what a polygon of 24 sides inside the
// circle leaves out, 1 − 24·sin(15°)/(2π) = 1.14 %, and by the chords' shortfall, under
// 0.1 %: within 1.5 % below the formula.
TEST_P(WireMeshTable, HasTheVolumeOfTheFormula)
{
    const SpringDesign design = designOf(requestFor(GetParam()));
    const bool ground = design.endType == EndType::ClosedGround || design.endType == EndType::OpenGround;
    const double formula = formulaVolume(design, ground);
    const double volume = WireMesh(design).volume();
    EXPECT_LT(volume, formula);
    EXPECT_GT(volume, formula * 0.985);
    if (!ground) {
        // Unground, the formula is π·d²/4 × the wire length of the figures.
        const double d = design.wireDiameter;
        EXPECT_NEAR(formula, std::numbers::pi * d * d / 4 * springFigures(design).wireLength, formula * 1e-9);
    }
}

// A ground plane passing close to a corner would leave faces of next to no area, which mesh
// checks in single precision with a fixed tolerance (FreeCAD's) take for crossing faces:
// such a corner is moved onto the plane, so that every corner lies on a plane or at least
// d/100 from it, and no face of a cut is much smaller than the tube's. A tube face of
// these springs is about a side (π·d/24) by a step (π·D/72): of d = 1 and D = 10, twice its
// area is 0.131 × 0.436 = 0.057 mm²; none is below 1/300 of that.
TEST_P(WireMeshTable, GroundCutsLeaveNoSlivers)
{
    const SpringDesign design = designOf(requestFor(GetParam()));
    if (design.endType != EndType::ClosedGround && design.endType != EndType::OpenGround)
        return;
    const SpringCentreLine line(design);
    const double d = design.wireDiameter;
    const Surface surface = surfaceOf(WireMesh(design));
    for (const auto& [key, index] : surface.vertices) {
        const double z = std::get<2>(key);
        for (const double plane : {line.startHeight(), line.endHeight()}) {
            if (z != plane) {
                EXPECT_GT(std::abs(z - plane), d * kGroundSnap) << "a corner by a ground plane at z " << z;
            }
        }
    }
    const double tubeFace = (std::numbers::pi * d / 24) * (std::numbers::pi * design.meanDiameter / 72);
    double smallest = tubeFace;
    for (const auto& c : surface.corners) {
        const Point3 u{c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z};
        const Point3 v{c[2].x - c[0].x, c[2].y - c[0].y, c[2].z - c[0].z};
        const double twiceArea = std::hypot(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
        smallest = std::min(smallest, twiceArea);
    }
    EXPECT_GT(smallest, tubeFace / 300);
}

INSTANTIATE_TEST_SUITE_P(Springs, WireMeshTable, ::testing::ValuesIn(kSprings),
    [](const ::testing::TestParamInfo<SpringCase>& spring) { return std::string(spring.param.name); });

// Worked by hand for the closed spring d = 2, D = 20, p = 6, Na = 8 of the README: the wire
// length is 630.658 mm, so π·2²/4 × 630.658 = 1981.29 mm³; the polygon keeps
// 24·sin(15°)/(2π) = 0.988616 of the circle and a chord of 5° keeps
// sin(2.5°)/(2.5°·π/180) = 0.999683 of its arc: 1981.29 × 0.988616 × 0.999683 = 1958.1 mm³.
// The rings, square to the wire rather than mitred, take a little more off.
TEST(WireMesh, VolumeOfTheWorkedExampleByHand)
{
    const SpringDesign design = designOf(requestFor(kSprings[0]));
    EXPECT_NEAR(WireMesh(design).volume(), 1958.1, 1958.1 * 0.002);
    const std::vector<DrawingFigure> figures = wireFigures(design);
    ASSERT_EQ(figures.size(), 2U);
    EXPECT_EQ(figures[0].key, "wire_volume");
    EXPECT_EQ(figures[1].key, "face_count");
    // 10 coils: 720 bands of 48 triangles and two caps of 24.
    EXPECT_EQ(figures[1].value, 34608.0); // 720 · 48 + 2 · 24
}

// The largest spring: 10,000 coils, 720,001 rings, in pieces of 682 rings (681 bands of 48
// triangles, 32,688, and a cap of 24 fit 32,767 faces): ⌈720,000 / 681⌉ = 1,058 pieces.
TEST(WireMesh, TheLargestSpringComesInPiecesDxfReadersTake)
{
    ConvertRequest request = requestFor(kSprings[2]);
    request.turns = "10000";
    const WireMesh mesh(designOf(request));
    EXPECT_EQ(mesh.pieceCount(), 1058U);
    EXPECT_EQ(mesh.triangleCount(), std::size_t{720000} * 48 + std::size_t{2} * 24);
    for (std::size_t index = 0; index < mesh.pieceCount(); ++index) {
        EXPECT_LE(mesh.pieceVertexCount(index), kMaxMeshVertices);
        EXPECT_LE(mesh.pieceTriangleCount(index), kMaxMeshFaces);
    }
}

// The pieces made on worker threads ahead of the writing give the bytes of the pieces made
// one after another on the calling thread: a spring in one piece, a ground spring whose cut
// face is split between two, and one of 40 pieces.
TEST(WireStl, TheBytesAreTheSameWhateverTheWorkers)
{
    ConvertRequest manyPieces = requestFor(kSprings[2]);
    manyPieces.turns = "380";
    for (const ConvertRequest& request : {requestFor(kSprings[4]), requestFor(kSprings[1]), manyPieces}) {
        const WireMesh mesh(designOf(request));
        StringSink alone;
        LineWriter aloneWriter(alone);
        writeStl(aloneWriter, mesh, 0);
        ASSERT_TRUE(aloneWriter.flush());
        ASSERT_EQ(alone.text.size(), 84 + 50 * mesh.triangleCount());
        for (const unsigned workers : {1U, 2U, 5U}) {
            StringSink threaded;
            LineWriter threadedWriter(threaded);
            writeStl(threadedWriter, mesh, workers);
            ASSERT_TRUE(threadedWriter.flush());
            EXPECT_TRUE(threaded.text == alone.text) << workers << " workers, " << mesh.pieceCount() << " pieces";
        }
    }
}

// A sink that fails part way stops the workers: the run returns, and says so.
TEST(WireStl, ASinkThatFailsStopsTheWriting)
{
    ConvertRequest request = requestFor(kSprings[2]);
    request.turns = "380";
    const WireMesh mesh(designOf(request));
    test::FailingSink sink(3000000);
    LineWriter writer(sink);
    writeStl(writer, mesh, 2);
    EXPECT_FALSE(writer.flush());
    EXPECT_EQ(sink.taken.size(), 3000000U);
}

class WireModelRun : public test::ConversionRun {
protected:
    ConvertRequest request(DrawingKind drawing) const
    {
        ConvertRequest r = requestFor(kSprings[1]);
        r.directory = dir().string();
        r.fileName = "spring.v2";
        r.drawing = drawing;
        return r;
    }
};

// The wire drawing is the centre-line drawing with the meshes between the template and
// the rest, which is byte for byte the same.
TEST_F(WireModelRun, TheWireDrawingIsTheCentreLineDrawingWithTheMeshesFirst)
{
    ASSERT_TRUE(run(request(DrawingKind::CentreLine)));
    const std::string centreLine = test::readFile(dir() / "spring.dxf");
    ASSERT_TRUE(run(request(DrawingKind::Wire)));
    EXPECT_EQ(result.outputPath, (dir() / "spring.dxf").string());
    const std::string wire = test::readFile(dir() / "spring.dxf");
    const std::string& templateBytes = test::shippedTemplate();
    ASSERT_EQ(wire.compare(0, templateBytes.size(), templateBytes), 0);
    const std::string rest = centreLine.substr(templateBytes.size());
    ASSERT_GT(wire.size(), centreLine.size());
    EXPECT_EQ(wire.substr(wire.size() - rest.size()), rest);
    const std::string meshes = wire.substr(templateBytes.size(), wire.size() - rest.size() - templateBytes.size());
    EXPECT_EQ(meshes.rfind("  0\r\nPOLYLINE\r\n  8\r\nWIRE\r\n 66\r\n     1\r\n", 0), 0U);
    EXPECT_NE(meshes.find(" 70\r\n    64\r\n"), std::string::npos);
    EXPECT_EQ(meshes.find("\r\n  8\r\n0\r\n"), std::string::npos) << "a mesh record off the wire's layer";
}

// An STL file: NAME.stl by the drawing's name rule, no template needed, 84 bytes and 50
// a triangle, its count in the header.
TEST_F(WireModelRun, TheStlFileIsNamedAsTheDrawingAndTakesNoTemplate)
{
    fs::remove(dir() / "PreData.txt");
    ASSERT_TRUE(run(request(DrawingKind::Stl))) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(result.outputPath, (dir() / "spring.stl").string());
    const std::string bytes = test::readFile(dir() / "spring.stl");
    const std::size_t triangles = WireMesh(designOf(request(DrawingKind::Stl))).triangleCount();
    ASSERT_EQ(bytes.size(), 84 + 50 * triangles);
    EXPECT_EQ(bytes.rfind("Quelix wire model, mm", 0), 0U);
    std::uint32_t count = 0;
    for (int i = 3; i >= 0; --i)
        count = (count << 8U) | static_cast<unsigned char>(bytes[80 + static_cast<std::size_t>(i)]);
    EXPECT_EQ(count, triangles);
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"spring.stl"}));
}

TEST_F(WireModelRun, TheWireModelOfAPlainHelixIsRefused)
{
    for (const DrawingKind drawing : {DrawingKind::Wire, DrawingKind::Stl}) {
        ConvertRequest helix = helixD10P2();
        helix.drawing = drawing;
        EXPECT_FALSE(run(helix));
        EXPECT_EQ(messages, std::vector<std::string>{std::string(messages::kWireModelNeedsSpring)});
        EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt"}));
    }
}

// A disk that fills while the STL is written: refused, the earlier file kept, nothing left.
TEST_F(WireModelRun, AFullDiskWhileTheStlIsWrittenIsARefusal)
{
    test::writeFile(dir() / "spring.stl", "an earlier model");
    ConvertFiles files;
    files.makeFile = [](std::string targetPath) -> std::unique_ptr<ReplacementFile> {
        return std::make_unique<test::FailingFile>(makeReplacementFile(std::move(targetPath)),
            test::FileFailure{.afterBytes = 300000, .error = FileError::DiskFull});
    };
    EXPECT_FALSE(run(request(DrawingKind::Stl), files));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages.front(), messages::cannotWrite((dir() / "spring.stl").string(), FileError::DiskFull));
    EXPECT_EQ(test::readFile(dir() / "spring.stl"), "an earlier model");
    EXPECT_EQ(namesIn(dir()), (std::set<std::string>{"PreData.txt", "spring.stl"}));
}

} // namespace
} // namespace quelix

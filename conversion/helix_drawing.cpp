#include "conversion/helix_drawing.h"

#include "conversion/vertex_records.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <thread>

namespace quelix {
namespace {

// "δ" in Shift-JIS (0x83 0xC2), the code page that the template declares (ANSI_932).
constexpr std::string_view kDeltaDPrefix = "\x83\xC2"
                                           "D=";
constexpr std::string_view kDeltaPPrefix = "\x83\xC2"
                                           "P=";

void writeLines(LineWriter& out, std::initializer_list<std::string_view> lines)
{
    for (const std::string_view text : lines)
        out.line(text);
}

void writeEntityStart(LineWriter& out, std::string_view type, std::string_view layer)
{
    writeLines(out, {"  0", type, "  8", layer});
}

void writeGroup(LineWriter& out, std::string_view code, double value)
{
    out.line(code);
    out.numberLine(value);
}

} // namespace

unsigned formattingWorkers(std::size_t vertexCount, std::string_view layer)
{
    if (vertexCount <= VertexRecordFormatter(layer, {}).verticesPerBlock())
        return 0;
    return std::max(1U, std::thread::hardware_concurrency());
}

void writeHelixDrawing(LineWriter& out, std::string_view layer, const HelixParameters& p)
{
    writeHelixDrawing(out, layer, p, formattingWorkers(helixGeometry(p).vertexCount(), layer));
}

void writeHelixDrawing(LineWriter& out, std::string_view layer, const HelixParameters& p, unsigned workers)
{
    const HelixGeometry g = helixGeometry(p);

    writeEntityStart(out, "POINT", layer);
    writeLines(out, {" 10", "0.0000000000", " 20", "0.0000000000", " 30", "0.0"});

    writeEntityStart(out, "LINE", layer);
    writeGroup(out, " 10", g.crossStart);
    writeGroup(out, " 20", 0);
    writeLines(out, {" 30", "0.0"});
    writeGroup(out, " 11", g.crossEnd);
    writeGroup(out, " 21", 0);
    writeLines(out, {" 31", "0.0"});

    writeEntityStart(out, "LINE", layer);
    writeGroup(out, " 10", 0);
    writeGroup(out, " 20", g.crossEnd);
    writeLines(out, {" 30", "0.0"});
    writeGroup(out, " 11", 0);
    writeGroup(out, " 21", g.crossStart);
    writeLines(out, {" 31", "0.0"});

    writeEntityStart(out, "CIRCLE", layer);
    writeGroup(out, " 10", 0);
    writeGroup(out, " 20", 0);
    writeLines(out, {" 30", "0.0"});
    writeGroup(out, " 40", g.baseRadius);

    writeEntityStart(out, "LINE", layer);
    writeGroup(out, " 10", 0);
    writeGroup(out, " 20", 0);
    writeGroup(out, " 30", 0);
    writeGroup(out, " 11", 0);
    writeGroup(out, " 21", 0);
    writeGroup(out, " 31", g.axisTop);

    writeEntityStart(out, "POLYLINE", layer);
    writeLines(out, {" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "    8"});

    if (out.ok())
        writeVertexRecords(out, layer, p, g.vertexCount(), workers);

    writeEntityStart(out, "SEQEND", layer);

    struct Label {
        std::string_view text; // the whole label, or the prefix of its number
        std::optional<double> value;
    };
    const Label labels[] = {
        {"Diameter=", p.diameter},
        {"Pitch=", p.pitch},
        {"N=", p.turns},
        {p.direction == WindingDirection::Right ? "Direction=Right" : "Direction=Left", std::nullopt},
        {kDeltaDPrefix, p.diameterIncrement},
        {kDeltaPPrefix, p.pitchIncrement},
    };
    static_assert(std::size(labels) == std::tuple_size_v<decltype(g.labelBaselines)>);
    for (std::size_t row = 0; row < std::size(labels); ++row) {
        const Label& label = labels[row];
        writeEntityStart(out, "TEXT", "TEXT");
        writeGroup(out, " 10", 0);
        writeGroup(out, " 20", g.labelBaselines[row]);
        writeLines(out, {" 30", "0.0"});
        writeGroup(out, " 40", g.textHeight);
        out.line("  1");
        out.write(label.text);
        if (label.value)
            out.writeNumber(*label.value);
        out.endLine();
    }

    writeLines(out, {"  0", "ENDSEC", "  0", "EOF"});
}

} // namespace quelix

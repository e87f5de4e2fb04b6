#include "conversion/helix_drawing.h"

#include "conversion/spring_geometry.h"
#include "conversion/vertex_records.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace quelix {
namespace {

// "δ" in Shift-JIS (0x83 0xC2), the code page that the template declares (ANSI_932).
constexpr std::string_view kDeltaDPrefix = "\x83\xC2"
                                           "D=";
constexpr std::string_view kDeltaPPrefix = "\x83\xC2"
                                           "P=";
// The spring's labels, in Shift-JIS too: 線径=, 有効巻数=, 総巻数=, 自由長=, ばね定数=.
constexpr std::string_view kWirePrefix = "\x90\xFC\x8C\x61\x3D";
constexpr std::string_view kActiveCoilsPrefix = "\x97\x4C\x8C\xF8\x8A\xAA\x90\x94\x3D";
constexpr std::string_view kTotalCoilsPrefix = "\x91\x8D\x8A\xAA\x90\x94\x3D";
constexpr std::string_view kFreeLengthPrefix = "\x8E\xA9\x97\x52\x92\xB7\x3D";
constexpr std::string_view kRatePrefix = "\x82\xCE\x82\xCB\x92\xE8\x90\x94\x3D";
// 指定高さ1=, 指定高さ2=, 荷重1=, 荷重2= in Shift-JIS.
constexpr std::array<std::string_view, 2> kHeightPrefixes
    = {"\x8E\x77\x92\xE8\x8D\x82\x82\xB3\x31\x3D", "\x8E\x77\x92\xE8\x8D\x82\x82\xB3\x32\x3D"};
constexpr std::array<std::string_view, 2> kLoadPrefixes = {"\x89\xD7\x8F\x64\x31\x3D", "\x89\xD7\x8F\x64\x32\x3D"};

// プロファイル= in Shift-JIS.
constexpr std::string_view kProfilePrefix = "\x83\x76\x83\x8D\x83\x74\x83\x40\x83\x43\x83\x8B\x3D";
// The most bytes of rows a label line holds: old readers keep 256 characters of a text.
constexpr std::size_t kProfileLineBytes = 200;

// The rows as lines of text, each "プロファイル=" and as many whole rows as fit.
std::vector<std::string> profileLines(const SpringProfile& profile)
{
    std::vector<std::string> lines;
    std::string line;
    for (const ProfileRow& row : profile.rows()) {
        const std::string text = profileText({row});
        if (!line.empty() && line.size() + 1 + text.size() > kProfileLineBytes) {
            lines.push_back(std::string(kProfilePrefix) + line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + text;
    }
    if (!line.empty())
        lines.push_back(std::string(kProfilePrefix) + line);
    return lines;
}

// 端部= and the end type's caption (endTypeCaption()) in Shift-JIS.
std::string_view endTypeLabel(EndType type)
{
    switch (type) {
    case EndType::Closed: // クローズドエンド（研削なし）
        return "\x92\x5B\x95\x94\x3D\x83\x4E\x83\x8D\x81\x5B\x83\x59\x83\x68\x83\x47\x83\x93\x83\x68"
               "\x81\x69\x8C\xA4\x8D\xED\x82\xC8\x82\xB5\x81\x6A";
    case EndType::ClosedGround: // クローズドエンド（研削あり）
        return "\x92\x5B\x95\x94\x3D\x83\x4E\x83\x8D\x81\x5B\x83\x59\x83\x68\x83\x47\x83\x93\x83\x68"
               "\x81\x69\x8C\xA4\x8D\xED\x82\xA0\x82\xE8\x81\x6A";
    case EndType::Open: // オープンエンド（研削なし）
        return "\x92\x5B\x95\x94\x3D\x83\x49\x81\x5B\x83\x76\x83\x93\x83\x47\x83\x93\x83\x68"
               "\x81\x69\x8C\xA4\x8D\xED\x82\xC8\x82\xB5\x81\x6A";
    case EndType::OpenGround: // オープンエンド（研削あり）
        return "\x92\x5B\x95\x94\x3D\x83\x49\x81\x5B\x83\x76\x83\x93\x83\x47\x83\x93\x83\x68"
               "\x81\x69\x8C\xA4\x8D\xED\x82\xA0\x82\xE8\x81\x6A";
    }
    return {};
}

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

namespace {

struct Label {
    std::string_view text; // the whole label, or the prefix of its number
    std::optional<double> value;
    std::string_view suffix = {};
};

// The origin point, the two cross lines and the base circle.
void writeOriginCrossAndCircle(LineWriter& out, std::string_view layer, const HelixGeometry& g)
{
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
}

// The axis, from the origin up to `top`.
void writeAxis(LineWriter& out, std::string_view layer, double top)
{
    writeEntityStart(out, "LINE", layer);
    writeGroup(out, " 10", 0);
    writeGroup(out, " 20", 0);
    writeGroup(out, " 30", 0);
    writeGroup(out, " 11", 0);
    writeGroup(out, " 21", 0);
    writeGroup(out, " 31", top);
}

// One line of text at the left of the drawing, `baseline` up.
void writeLabel(LineWriter& out, const Label& label, double baseline, double textHeight)
{
    writeEntityStart(out, "TEXT", "TEXT");
    writeGroup(out, " 10", 0);
    writeGroup(out, " 20", baseline);
    writeLines(out, {" 30", "0.0"});
    writeGroup(out, " 40", textHeight);
    out.line("  1");
    out.write(label.text);
    if (label.value)
        out.writeNumber(*label.value);
    out.write(label.suffix);
    out.endLine();
}

// The six labels of the parameters on their baselines, and `moreLabels` above them, each
// a line of text further up, one line apart as the six are, so that they stay clear of the
// cross and the base circle below.
void writeLabels(LineWriter& out, const HelixParameters& p, const HelixGeometry& g, std::span<const Label> moreLabels)
{
    const Label labels[] = {
        {"Diameter=", p.diameter},
        {"Pitch=", p.pitch},
        {"N=", p.turns},
        {p.direction == WindingDirection::Right ? "Direction=Right" : "Direction=Left", std::nullopt},
        {kDeltaDPrefix, p.diameterIncrement},
        {kDeltaPPrefix, p.pitchIncrement},
    };
    static_assert(std::size(labels) == std::tuple_size_v<decltype(g.labelBaselines)>);
    for (std::size_t row = 0; row < std::size(labels); ++row)
        writeLabel(out, labels[row], g.labelBaselines[row], g.textHeight);
    for (std::size_t row = 0; row < moreLabels.size(); ++row) {
        const int k = static_cast<int>(std::size(labels) + moreLabels.size() - row);
        writeLabel(out, moreLabels[row], g.crossEnd + (1.2 * k) * g.textHeight, g.textHeight);
    }
}

// Everything but the polyline's vertices, which `writeVertices` writes; `moreLabels`
// follow the six labels of the parameters.
template <typename WriteVertices>
void writeDrawing(LineWriter& out, std::string_view layer, const HelixParameters& p, const HelixGeometry& g,
    WriteVertices writeVertices, std::span<const Label> moreLabels)
{
    writeOriginCrossAndCircle(out, layer, g);
    writeAxis(out, layer, g.axisTop);
    writeEntityStart(out, "POLYLINE", layer);
    writeLines(out, {" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "    8"});
    if (out.ok())
        writeVertices();
    writeEntityStart(out, "SEQEND", layer);
    writeLabels(out, p, g, moreLabels);
    writeLines(out, {"  0", "ENDSEC", "  0", "EOF"});
}

} // namespace

void writeHelixDrawing(LineWriter& out, std::string_view layer, const HelixParameters& p, unsigned workers)
{
    const HelixGeometry g = helixGeometry(p);
    writeDrawing(out, layer, p, g, [&] { writeVertexRecords(out, layer, p, g.vertexCount(), workers); }, {});
}

void writeProfileHelixDrawing(
    LineWriter& out, std::string_view layer, const HelixParameters& parameters, const SpringProfile& profile)
{
    HelixParameters labelled = parameters;
    labelled.turns = profile.coils();
    const HelixGeometry g = profileHelixGeometry(labelled, profile);
    const SpringCentreLine line(labelled, profile);
    // As long as the largest helix: formatted on the workers as its records are.
    const auto writeVertices = [&] {
        writeVertexRecords(
            out, layer, line.vertexCount(), [&line](std::size_t index) { return line.vertex(index); },
            formattingWorkers(line.vertexCount(), layer));
    };
    const std::vector<std::string> texts = profileLines(profile);
    std::vector<Label> labels;
    labels.reserve(texts.size());
    for (const std::string& text : texts)
        labels.push_back({text, std::nullopt});
    writeDrawing(out, layer, labelled, g, writeVertices, std::span<const Label>(labels));
}

void writeSpringDrawing(LineWriter& out, std::string_view layer, const SpringDesign& spring)
{
    const HelixParameters labelled = {
        .diameter = spring.meanDiameter,
        .pitch = spring.activePitch,
        .turns = spring.activeCoils,
        .diameterIncrement = spring.diameterIncrement,
        .pitchIncrement = 0.0,
        .direction = spring.direction,
    };
    const HelixGeometry g = springDrawingGeometry(spring);
    const SpringCentreLine line(spring);
    const SpringFigures figures = springFigures(spring);
    // A spring's centre line has at most as many vertices as the largest helix; its
    // records are formatted on this thread.
    const auto writeVertices = [&] {
        writeVertexRecords(out, layer, line.vertexCount(), [&line](std::size_t index) { return line.vertex(index); });
    };
    std::vector<Label> springLabels = {
        {kWirePrefix, spring.wireDiameter},
        {endTypeLabel(spring.endType), std::nullopt},
        {kActiveCoilsPrefix, figures.activeCoils},
        {kTotalCoilsPrefix, figures.totalCoils},
        {kFreeLengthPrefix, figures.freeLength},
        {kRatePrefix, figures.springRate, " N/mm"},
    };
    // The working points, only where they are given: 指定高さ1=… mm, 荷重1=… N.
    const std::array<std::optional<double>, 2> heights = {spring.working.height1, spring.working.height2};
    for (std::size_t i = 0; i < heights.size(); ++i) {
        if (!heights[i])
            continue;
        springLabels.push_back({kHeightPrefixes[i], *heights[i], " mm"});
        springLabels.push_back({kLoadPrefixes[i], loadAtHeight(spring, figures, *heights[i]), " N"});
    }
    const std::vector<std::string> texts = profileLines(spring.profile);
    for (const std::string& text : texts)
        springLabels.push_back({text, std::nullopt});
    writeDrawing(out, layer, labelled, g, writeVertices, std::span<const Label>(springLabels));
}

} // namespace quelix

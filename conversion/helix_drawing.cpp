#include "conversion/helix_drawing.h"

#include <cmath>
#include <initializer_list>
#include <optional>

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

void writeVertex(LineWriter& out, std::string_view layer, const HelixParameters& p, std::int32_t angleDegrees)
{
    const double i = angleDegrees;
    const double theta = static_cast<double>(2 * angleDegrees) * kPiLiteral / 360;
    const double s = p.diameter + ((p.diameterIncrement * i) / 360);
    const double x = (s / 2) * std::cos(theta);
    const double y = p.direction == WindingDirection::Right ? (s / 2) * std::sin(theta) : ((-s) / 2) * std::sin(theta);
    const double z = ((p.pitch + ((p.pitchIncrement * i) / 360)) * i) / 360;

    writeEntityStart(out, "VERTEX", layer);
    writeGroup(out, " 10", x);
    writeGroup(out, " 20", y);
    writeGroup(out, " 30", z);
    writeLines(out, {" 70", "   32"});
}

} // namespace

FinalAngle finalAngle(double turns)
{
    const double angle = std::nearbyint(360 * turns);
    if (!(angle <= kMaxDrawnAngle))
        return {0, false};
    if (angle < 0)
        return {-1, true};
    return {static_cast<std::int32_t>(angle), true};
}

void writeHelixDrawing(LineWriter& out, std::string_view layer, const HelixParameters& p)
{
    const double d = p.diameter;
    const double radius = d / 2;
    const double a = ((-d) / 2) * 1.2;
    const double b = (d / 2) * 1.2;
    const double textHeight = d / 10;

    writeEntityStart(out, "POINT", layer);
    writeLines(out, {" 10", "0.0000000000", " 20", "0.0000000000", " 30", "0.0"});

    writeEntityStart(out, "LINE", layer);
    writeGroup(out, " 10", a);
    writeGroup(out, " 20", 0);
    writeLines(out, {" 30", "0.0"});
    writeGroup(out, " 11", b);
    writeGroup(out, " 21", 0);
    writeLines(out, {" 31", "0.0"});

    writeEntityStart(out, "LINE", layer);
    writeGroup(out, " 10", 0);
    writeGroup(out, " 20", b);
    writeLines(out, {" 30", "0.0"});
    writeGroup(out, " 11", 0);
    writeGroup(out, " 21", a);
    writeLines(out, {" 31", "0.0"});

    writeEntityStart(out, "CIRCLE", layer);
    writeGroup(out, " 10", 0);
    writeGroup(out, " 20", 0);
    writeLines(out, {" 30", "0.0"});
    writeGroup(out, " 40", radius);

    writeEntityStart(out, "LINE", layer);
    writeGroup(out, " 10", 0);
    writeGroup(out, " 20", 0);
    writeGroup(out, " 30", 0);
    writeGroup(out, " 11", 0);
    writeGroup(out, " 21", 0);
    writeGroup(out, " 31", p.pitch * p.turns);

    writeEntityStart(out, "POLYLINE", layer);
    writeLines(out, {" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "    8"});

    const std::int32_t lastAngle = finalAngle(p.turns).degrees;
    for (std::int32_t angleDegrees = 0; angleDegrees <= lastAngle && out.ok(); angleDegrees += 5)
        writeVertex(out, layer, p, angleDegrees);

    writeEntityStart(out, "SEQEND", layer);

    struct Label {
        int k;
        std::string_view text; // the whole label, or the prefix of its number
        std::optional<double> value;
    };
    const Label labels[] = {
        {6, "Diameter=", p.diameter},
        {5, "Pitch=", p.pitch},
        {4, "N=", p.turns},
        {3, p.direction == WindingDirection::Right ? "Direction=Right" : "Direction=Left", std::nullopt},
        {2, kDeltaDPrefix, p.diameterIncrement},
        {1, kDeltaPPrefix, p.pitchIncrement},
    };
    for (const Label& label : labels) {
        writeEntityStart(out, "TEXT", "TEXT");
        writeGroup(out, " 10", 0);
        writeGroup(out, " 20", b + (1.2 * label.k) * textHeight);
        writeLines(out, {" 30", "0.0"});
        writeGroup(out, " 40", textHeight);
        out.line("  1");
        out.write(label.text);
        if (label.value)
            out.writeNumber(*label.value);
        out.endLine();
    }

    writeLines(out, {"  0", "ENDSEC", "  0", "EOF"});
}

} // namespace quelix

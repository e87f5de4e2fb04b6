#include "form/load_diagram.h"

#include "conversion/spring_checks.h"
#include "conversion/spring_design.h"
#include "conversion/spring_profile.h"
#include "form/preview_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace quelix::form {
namespace {

// A label's number to three significant figures, never in exponent form: a label marks a
// point on a plot a few hundred pixels wide, where the figures list has the full value.
std::string labelNumber(double value)
{
    if (!std::isfinite(value) || value == 0)
        return figureText(value);
    const int decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(std::fabs(value)))), 0, 6);
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string number(text, static_cast<std::size_t>(std::max(length, 0)));
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.')
            number.pop_back();
    }
    return number;
}

std::string pointLabel(int point, double load)
{
    return "F" + std::to_string(point) + "=" + labelNumber(load) + " N";
}

} // namespace

std::vector<double> roundTicks(double largest)
{
    if (!(largest > 0) || !std::isfinite(largest))
        return {0.0};
    // About five steps: the step is the smallest round value not below largest/5.
    const double rough = largest / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (const double multiple : {1.0, 2.0, 5.0}) {
        if (multiple * power >= rough) {
            step = multiple * power;
            break;
        }
    }
    std::vector<double> ticks;
    for (int i = 0;; ++i) {
        // Each tick from its index, so that no rounding error piles up along the axis.
        const double tick = step * i;
        ticks.push_back(tick);
        if (tick >= largest)
            break;
    }
    return ticks;
}

DiagramFrame diagramFrame(const LoadDiagram& diagram, int width, int height, int textHeight)
{
    const double text = textHeight;
    DiagramFrame frame;
    // The loads' values take up to about five digits left of the plot.
    frame.left = 3.5 * text;
    frame.top = 1.5 * text;
    frame.right = width - 1.5 * text;
    frame.bottom = height - 2.5 * text;
    // A panel too small for its margins still gets a plot of one pixel, not a negative one.
    frame.right = std::max(frame.right, frame.left + 1);
    frame.bottom = std::max(frame.bottom, frame.top + 1);
    // An axis of zero length (a spring without rate) still divides by something.
    frame.heightMaximum = diagram.heightAxis.maximum > 0 ? diagram.heightAxis.maximum : 1.0;
    frame.loadMaximum = diagram.loadAxis.maximum > 0 ? diagram.loadAxis.maximum : 1.0;
    return frame;
}

LabelPlace labelPlace(const DiagramFrame& frame, DiagramPoint at, double width, double height, int panelWidth)
{
    constexpr double kClear = 5; // pixels between the point and its label
    const double x = frame.x(at.height);
    const double y = frame.y(at.load);
    if (x + kClear + width <= panelWidth - 2)
        return {x + kClear, y - kClear - height};
    return {std::max(2.0, x - kClear - width), y + kClear};
}

LoadDiagram loadDiagram(const SpringDesign& design)
{
    LoadDiagram diagram;
    const SpringFigures figures = springFigures(design);
    const SpringChecks checks = springChecks(design, figures);
    diagram.line = {{figures.freeLength, 0.0}, {figures.solidHeight, figures.solidLoad}};
    if (!design.profile.empty()) {
        // The coils close one after another: straight to the first contact, then the
        // curve at loads evenly apart up to the last.
        const ProfileLoadCurve curve(design.profile, design.wireDiameter, design.shearModulus);
        diagram.line = {{figures.freeLength, 0.0}};
        constexpr int kCurveSteps = 64;
        const double first = curve.firstContactLoad();
        for (int step = 0; step <= kCurveSteps; ++step) {
            const double load = first + (curve.solidLoad() - first) * step / kCurveSteps;
            diagram.line.push_back({figures.freeLength - curve.deflectionAt(load), load});
        }
    }

    const std::array points = {checks.point1, checks.point2};
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i]) {
            diagram.marks.push_back({DiagramMark::Kind::Working, {points[i]->height, points[i]->load},
                pointLabel(static_cast<int>(i) + 1, points[i]->load)});
        }
    }
    diagram.marks.push_back({DiagramMark::Kind::Solid, {figures.solidHeight, figures.solidLoad},
        "密着高さ " + labelNumber(figures.solidHeight) + " mm"});
    if (checks.criticalDeflection && *checks.criticalDeflection <= figures.freeLength - figures.solidHeight) {
        const double deflection = *checks.criticalDeflection;
        diagram.marks.push_back({DiagramMark::Kind::Buckling,
            {figures.freeLength - deflection, loadAtHeight(design, figures, figures.freeLength - deflection)},
            "座屈 " + labelNumber(deflection) + " mm"});
    }

    diagram.heightAxis.caption = "高さ (mm)";
    diagram.heightAxis.ticks = roundTicks(figures.freeLength);
    diagram.heightAxis.maximum = diagram.heightAxis.ticks.back();
    diagram.loadAxis.caption = "荷重 (N)";
    diagram.loadAxis.ticks = roundTicks(figures.solidLoad);
    diagram.loadAxis.maximum = diagram.loadAxis.ticks.back();
    return diagram;
}

} // namespace quelix::form

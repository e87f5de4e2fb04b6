#pragma once

#include "conversion/spring_design.h"

#include <string>
#include <vector>

// The load–height diagram (荷重-高さ線図) of a spring, as a description any painter can
// draw: the line, the marked points and the two axes with their round ticks, in the
// spring's own units (mm and N). Knows no toolkit.
namespace quelix::form {

struct DiagramPoint {
    double height = 0.0; // mm, along the horizontal axis
    double load = 0.0; // N, along the vertical axis
};

struct DiagramMark {
    enum class Kind { Working, Solid, Buckling };
    Kind kind = Kind::Working;
    DiagramPoint at;
    std::string label; // "F1=20 N", "密着高さ 19.7 mm", "座屈 5.11 mm"
};

struct DiagramAxis {
    std::string caption; // "高さ (mm)", "荷重 (N)"
    double minimum = 0.0;
    double maximum = 0.0; // a round value at or beyond the largest point
    std::vector<double> ticks; // round values from minimum to maximum, evenly spaced
};

struct LoadDiagram {
    // The spring's load against its height, from the free length (no load) to the solid
    // height (the solid load): the rate is constant over that travel; for a spring with a
    // profile, straight to the first contact and then the curve as its coils close.
    std::vector<DiagramPoint> line;
    // The working points with their loads, the solid height and, where the spring can
    // buckle within its travel, the point of its critical deflection.
    std::vector<DiagramMark> marks;
    DiagramAxis heightAxis;
    DiagramAxis loadAxis;
};

LoadDiagram loadDiagram(const SpringDesign& design);

// Where a painter puts the diagram in a panel of `width` × `height` pixels whose text is
// `textHeight` pixels high: the plot's rectangle, with room left of it for the loads'
// tick values, below it for the heights' and the height caption, above it for the load
// caption; and the pixel of a point. Both windows paint through it.
struct DiagramFrame {
    double left = 0, top = 0, right = 0, bottom = 0; // the plot's rectangle, pixels
    double heightMaximum = 1, loadMaximum = 1; // the axes' ends

    double x(double height) const { return left + (right - left) * height / heightMaximum; }
    double y(double load) const { return bottom - (bottom - top) * load / loadMaximum; }
};
DiagramFrame diagramFrame(const LoadDiagram& diagram, int width, int height, int textHeight);

// Where a mark's label of `width` × `height` pixels goes (its top left), for the mark at
// `at` in a panel `panelWidth` wide: right of the point and above it, clear of the line,
// which falls to the right; where that would leave the panel, left of the point and below
// it, under the line, which rises to the left.
struct LabelPlace {
    double left = 0, top = 0;
};
LabelPlace labelPlace(const DiagramFrame& frame, DiagramPoint at, double width, double height, int panelWidth);

// The diagram's colours, the same in both windows.
struct DiagramColour {
    int red, green, blue;
};
inline constexpr DiagramColour kDiagramAxisColour{90, 90, 90};
inline constexpr DiagramColour kDiagramGridColour{225, 225, 225};
inline constexpr DiagramColour kDiagramLineColour{25, 90, 200};
// By DiagramMark::Kind: working points, the solid height, the critical deflection.
inline constexpr DiagramColour kDiagramMarkColours[] = {{200, 40, 40}, {70, 70, 70}, {225, 125, 0}};

// The round ticks, 1, 2 or 5 times a power of ten apart, that cover 0 to `largest` in
// about five steps; the last tick is at or beyond `largest`. {0} for a largest of 0.
std::vector<double> roundTicks(double largest);

} // namespace quelix::form

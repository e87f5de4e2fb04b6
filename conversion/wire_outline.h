#pragma once

#include "conversion/preview_projection.h"

#include <span>
#include <vector>

namespace quelix {

// The outline of a round wire around its centre line, as a view shows it: the two curves
// that keep half the wire's diameter from the projected centre line on either side. The
// wire is a tube of constant diameter, so seen along any straight direction its outline is
// exactly these offset curves; where coils touch (dead coils rise one wire diameter a
// turn) the outlines of neighbouring coils meet. Where the projected line bends more
// tightly than half the wire (at the sides of a coil seen from the front), an offset curve
// folds back through the wire; its points there lie inside the wire and are marked, so
// that a painter breaks the curve and leaves them out. Heights are held within `lowest`
// and `highest` (the seats of a spring, so that ground ends show flat).
struct WireOutline {
    std::vector<Point2> left; // to the left of the direction of travel, one per point of the line
    std::vector<Point2> right;
    std::vector<bool> leftInside; // the points of `left` that lie inside the wire
    std::vector<bool> rightInside;
};

WireOutline wireOutline(std::span<const Point2> centreLine, double wireDiameter, double lowest, double highest);

} // namespace quelix

#pragma once

#include "conversion/preview_projection.h"

#include <span>
#include <vector>

namespace quelix {

// The outline of a round wire around its centre line, as a view shows it: the two curves
// that keep half the wire's diameter from the projected centre line on either side. The
// wire is a tube of constant diameter, so seen along any straight direction its outline is
// exactly these offset curves; where coils touch (dead coils rise one wire diameter a
// turn) the outlines of neighbouring coils meet. Heights are held within `lowest` and
// `highest` (the seats of a spring, so that ground ends show flat).
struct WireOutline {
    std::vector<Point2> left; // to the left of the direction of travel
    std::vector<Point2> right;
};

WireOutline wireOutline(std::span<const Point2> centreLine, double wireDiameter, double lowest, double highest);

} // namespace quelix

#pragma once

#include "conversion/preview_projection.h"

#include <span>
#include <vector>

namespace quelix {

// The outline of a round wire around its centre line, as a view shows it. Seen along any
// straight direction, a tube of constant diameter covers exactly the discs of half its
// diameter around the points of its projected centre line, so its outline is the envelope
// of those discs: the two curves half the wire's diameter from the line on either side,
// rounded where the line bends, less every part of them that lies inside the wire
// elsewhere. Where the line bends more tightly than half the wire (at the sides of a coil
// seen from the front) the inner curve folds back through the wire, and where coils cross
// or touch their curves run into each other's wire: those parts are cut off exactly where
// they enter it, so that no line is drawn inside the wire. The wire is cut at heights
// `lowest` and `highest` (the seats of a spring, so that ground ends show flat), and the
// seats' lines across the wire close it there.
struct WireOutline {
    // Polylines, each on the outline from end to end.
    std::vector<std::vector<Point2>> runs;
};

WireOutline wireOutline(std::span<const Point2> centreLine, double wireDiameter, double lowest, double highest);

} // namespace quelix

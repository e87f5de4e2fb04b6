#pragma once

#include "conversion/helix_geometry.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace quelix {

// What a picture needs of the whole helix, from its formulas: a pass over its heights and
// diameters with no sine or cosine, and the exact vertices only where an extreme may lie.
struct HelixSurvey {
    bool finite = true; // false when a vertex has a coordinate that overflows
    double maxAbsX = 0; // the farthest any vertex lies from the axis along X
    double maxAbsXY = 0; // ... along X or Y
    double maxRadius = 0; // ... in X–Y
    double minZ = 0;
    double maxZ = 0;
    // The polyline's length from vertex to vertex, within a few parts in 10^13 of the sum
    // of its segments; infinite when it is too large for a double.
    double length = 0;
    Point3 lastVertex;
};
HelixSurvey surveyHelix(const HelixParameters& parameters, std::size_t vertexCount);

// How one view shows the helix, for leaving out what it cannot show.
struct ViewSampling {
    // Pixels for a length of the drawing seen square on: computed without overflow for
    // drawings far smaller or larger than the picture.
    std::function<double(double)> toPixelLength;
    double riseWeight = 1; // how much of a height shows in the view: 0 from above, 1 from the front
    double tolerance = 0.25; // pixels the drawn helix may stray from the exact projection
};

// The vertices a view draws of the helix, as polylines of vertex numbers (vertex k lies at
// 5k degrees). Where turns lie closer together in the view than the tolerance allows to
// tell apart, only some of them are drawn, and where a turn is small in the view only
// some of its vertices: every point of the exact projection of all the vertices lies
// within `tolerance` pixels of what is drawn, and every point drawn within `tolerance` of
// the exact projection. Memory and time grow with what the picture can show, not with
// the vertex count.
std::vector<std::vector<std::size_t>> sampleHelix(
    const HelixParameters& parameters, std::size_t vertexCount, const ViewSampling& view);

class SpringCentreLine;

// The same for a centre line whose rise and diameter change by pieces (a profile's): its
// turns and vertices picked by the same rule, from the largest rise, diameter and their
// changes over each turn, so that a line of a thousand rows is sampled as one.
std::vector<std::vector<std::size_t>> sampleCentreLine(
    const SpringCentreLine& line, std::size_t count, const ViewSampling& view);

} // namespace quelix

#pragma once

#include "conversion/convert_request.h"
#include "conversion/helix_geometry.h"
#include "conversion/preview_projection.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace quelix {

// What a spring maker reads off a coil.
struct HelixFigures {
    std::size_t vertexCount = 0;
    double totalHeight = 0.0; // the height of the last vertex
    double finalDiameter = 0.0; // the diameter at the last vertex
    double finalPitch = 0.0; // the rise per turn at the last vertex: P + 2 × δP × turns
    double length = 0.0; // the polyline's length from vertex to vertex
};

// One view, ready to paint, in the pixels of its rectangle.
struct ViewPicture {
    ViewFit fit;
    std::vector<Segment> helix; // simplified
    std::vector<std::vector<Point2>> crossAndAxis; // the two cross lines and the axis, as seen in the view
    std::vector<Point2> baseCircle; // a closed polyline
};

struct PreviewRequest {
    ConvertRequest fields; // only the five fields and the direction are read
    std::array<PixelRect, kPreviewViewCount> rects; // by PreviewView
    ViewAngles angles;
    double margin = 8.0; // pixels kept free around each view
    double tolerance = 0.25; // pixels: how far the simplified helix may stray
};

struct PreviewPicture {
    // The refusal a run would show for these fields; when set, nothing else is filled in.
    std::string refusal;
    HelixParameters parameters;
    HelixGeometry geometry;
    HelixFigures figures;
    std::array<ViewPicture, kPreviewViewCount> views; // by PreviewView
};

// The preview of the drawing that a run with these fields would write, from the same
// numbers: the fields are read and checked as a run reads them, and the geometry and
// every vertex come from helixGeometry() and helixVertex(). Each view is centred on the
// helix's axis and scaled to fill its rectangle; the turned view's scale does not change
// as it turns. Takes tens of milliseconds for the largest coil: call it off the thread
// that answers the user.
PreviewPicture drawPreview(const PreviewRequest& request);

} // namespace quelix

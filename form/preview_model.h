#pragma once

#include "conversion/convert_request.h"
#include "conversion/preview_picture.h"
#include "conversion/preview_projection.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What both preview windows do besides painting and routing events: how each part is
// stroked, how a drag turns the view, which request a computation takes and which result
// is shown ("a newer request wins"), the runs a painter strokes, the figures' texts, the
// refusal page and where each part of the window goes.
namespace quelix::form {

struct Colour {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

// A part of a view: its colour, and its pen's width in pixels at 96 dpi.
struct Stroke {
    Colour colour;
    double width = 1.0;
};

// The helix stands out, the reference lines stay quiet; a spring's wire is darker than
// the guides and painted under its centre line.
inline constexpr Stroke kGuideStroke{{165, 165, 165}, 1.0};
inline constexpr Stroke kCircleStroke{{225, 125, 0}, 1.5};
inline constexpr Stroke kWireStroke{{70, 70, 70}, 1.0};
inline constexpr Stroke kHelixStroke{{25, 90, 200}, 1.2};

// The pause in typing after which the picture follows the fields.
inline constexpr int kPreviewPauseMilliseconds = 150;
// Degrees the turned view turns for each pixel the mouse drags it.
inline constexpr double kDegreesPerPixel = 0.5;
// Pixels at 96 dpi kept free around each view, and how far the simplified helix may stray.
inline constexpr double kViewMarginPixels = 8.0;
inline constexpr double kViewTolerancePixels = 0.25;

// The angles after a drag by (dx, dy) pixels: across turns about the axis, up and down
// tilts, never past straight above or below.
ViewAngles turned(ViewAngles angles, double dx, double dy);

// Segments that follow on from each other, joined into one polyline each, so that a
// painter strokes each joint once.
std::vector<std::vector<Point2>> joinRuns(const std::vector<Segment>& segments);

// The figures the preview shows, in order, with their captions.
inline constexpr std::size_t kPreviewFigureCount = 5;
std::array<std::string_view, kPreviewFigureCount> previewFigureCaptions();

// One line of the figures as a window shows it: the object name of its value, its
// caption and its text.
struct PreviewFigure {
    std::string_view name;
    std::string_view caption;
    std::string text;
    friend bool operator==(const PreviewFigure&, const PreviewFigure&) = default;
};
// The most lines the figures take: a spring's.
inline constexpr std::size_t kPreviewFigureRows = 11;

// The lines of figures for a picture. A helix's are its polyline's, the five of
// previewFigureCaptions(). A spring's are the spring's own (L0, p, D, the wire length, G
// and the density used), then the polyline's vertex count, and its height, length, last
// pitch and last diameter only where they say something else than the spring's, under
// names that say they are the polyline's (折れ線の…).
std::vector<PreviewFigure> previewFigures(const PreviewPicture& picture);

// What the window shows for a picture: the refusal in place of the views and the
// figures, or the figures' texts (`figures`: the polyline's, as the helix shows them;
// `rows`: the lines to show, previewFigures()).
struct PreviewPage {
    bool refused = false;
    std::string refusal;
    std::array<std::string, kPreviewFigureCount> figures;
    std::vector<PreviewFigure> rows;
};
PreviewPage previewPage(const PreviewPicture& picture);

// The two-by-two grid of the window: top view top left, front view top right, turned
// view bottom left, the figures bottom right.
struct GridCell {
    int row = 0;
    int column = 0;
};
GridCell viewCell(PreviewView view);
inline constexpr GridCell kFiguresCell{1, 1};

// A rectangle in a window's client area, in pixels.
struct ClientRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ClientRect&, const ClientRect&) = default;
};

// Where each part goes in a client area of `width` × `height` pixels, `margin` pixels
// between parts and a caption's line `line` pixels high: each view under its caption in
// its cell, the figures one a line (caption, then value) in theirs, the refusal across the
// middle third.
struct PreviewLayout {
    std::array<ClientRect, kPreviewViewCount> viewCaptions;
    std::array<ClientRect, kPreviewViewCount> views;
    std::array<ClientRect, kPreviewFigureRows> figureCaptions;
    std::array<ClientRect, kPreviewFigureRows> figureValues;
    ClientRect refusal;
};
PreviewLayout previewLayout(int width, int height, int margin, int line);

// The preview's state that no toolkit owns: the fields, the view's angles, the drag in
// progress and the scheduling of computations, of which only the newest is shown. A
// window asks for a computation whenever an input changes; the model says whether to
// start one now, and whether a finished one is still the newest.
class PreviewModel {
public:
    void setFields(const ConvertRequest& fields) { fields_ = fields; }
    const ConvertRequest& fields() const { return fields_; }
    ViewAngles angles() const { return angles_; }

    // The mouse went down on the turned view at (x, y).
    void pressAt(double x, double y);
    // The mouse moved to (x, y) with its button down: true when the view turned.
    bool dragTo(double x, double y);

    // The request for views of `rects` (device pixels), at `scale` device pixels per pixel
    // at 96 dpi.
    PreviewRequest request(const std::array<PixelRect, kPreviewViewCount>& rects, double scale) const;

    // An input changed, or the window wants a picture: true when a computation starts now;
    // false when one runs already, whose result is then thrown away for a new one.
    bool startComputing();
    // The running computation finished: true when its picture is the newest and is shown;
    // false when the inputs changed meanwhile, and a new one starts at once.
    bool finishComputing();
    bool isComputing() const { return computing_; }
    // A picture is on screen and no computation runs or waits.
    bool isUpToDate() const { return shownOnce_ && !computing_ && !again_; }

private:
    ConvertRequest fields_;
    ViewAngles angles_;
    double dragX_ = 0.0;
    double dragY_ = 0.0;
    bool computing_ = false;
    bool again_ = false;
    bool shownOnce_ = false;
};

} // namespace quelix::form

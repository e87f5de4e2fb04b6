/*
 * Holds what the preview windows do apart from painting: drags turn the view angles, segments join
 * into polylines, pictures become figure rows and a page, and the client area is cut into a
 * two-by-two grid. PreviewModel keeps the fields, the angles and the drag point. pressAt starts a
 * drag and each dragTo turns the angles by the movement since the previous point. request() takes
 * a snapshot of fields and angles for a computation. startComputing and finishComputing work as a
 * pair: at most one computation runs at a time, and a result that finishes after the inputs
 * changed is reported as stale.
 */
#include "form/preview_model.h"

#include "form/captions.h"
#include "form/preview_layout.h"

#include <algorithm>
#include <cmath>

namespace quelix::form {

ViewAngles turned(ViewAngles angles, double dx, double dy)
{
    // Positive dx lowers the azimuth, and std::remainder wraps it into [−180, 180]. For example,
    // azimuth 170 and dx −40 give 190, which wraps to −170.
    angles.azimuthDegrees = std::remainder(angles.azimuthDegrees - dx * kDegreesPerPixel, 360.0);
    angles.elevationDegrees = std::clamp(angles.elevationDegrees + dy * kDegreesPerPixel, -90.0, 90.0);
    return angles;
}

std::vector<std::vector<Point2>> joinRuns(const std::vector<Segment>& segments)
{
    std::vector<std::vector<Point2>> runs;
    for (const Segment& segment : segments) {
        // A segment continues the last run only when its start equals that run's last point
        // exactly; otherwise it opens a new run. Every run has at least two points, and no
        // segments give no runs.
        if (runs.empty() || !(runs.back().back() == segment.from))
            runs.push_back({segment.from});
        runs.back().push_back(segment.to);
    }
    return runs;
}

std::array<std::string_view, kPreviewFigureCount> previewFigureCaptions()
{
    // This order is the order of the five texts previewPage builds and of the helix rows in
    // previewFigures.
    return {caption::kVertexCount, caption::kTotalHeight, caption::kFinalDiameter, caption::kFinalPitch,
        caption::kHelixLength};
}

PreviewPage previewPage(const PreviewPicture& picture)
{
    PreviewPage page;
    // A non-empty refusal alone marks the page refused; it then keeps empty figures and rows.
    page.refused = !picture.refusal.empty();
    page.refusal = picture.refusal;
    if (page.refused)
        return page;
    const HelixFigures& figures = picture.figures;
    page.figures = {countText(figures.vertexCount), figureText(figures.totalHeight), figureText(figures.finalDiameter),
        figureText(figures.finalPitch), figureText(figures.length)};
    page.rows = previewFigures(picture);
    return page;
}

std::vector<PreviewFigure> previewFigures(const PreviewPicture& picture)
{
    const HelixFigures& polyline = picture.figures;
    if (!picture.spring) {
        // A helix without a spring: its five polyline figures, in caption order.
        const auto captions = previewFigureCaptions();
        return {{"VertexCount", captions[0], countText(polyline.vertexCount)},
            {"TotalHeight", captions[1], figureText(polyline.totalHeight)},
            {"FinalDiameter", captions[2], figureText(polyline.finalDiameter)},
            {"FinalPitch", captions[3], figureText(polyline.finalPitch)},
            {"HelixLength", captions[4], figureText(polyline.length)}};
    }
    const SpringDesign& spring = *picture.spring;
    // The indices 0 to 3 of these rows (free length, active pitch, mean diameter, wire length) are
    // the rows addIfOther compares against below.
    std::vector<PreviewFigure> rows = {
        {"FreeLength", caption::kFreeLengthFigure, figureText(picture.springFigures.freeLength)},
        {"ActivePitch", caption::kActivePitch, figureText(spring.activePitch)},
        {"MeanDiameter", caption::kMeanDiameter, figureText(spring.meanDiameter)},
        {"WireLength", caption::kWireLengthFigure, figureText(picture.springFigures.wireLength)},
        {"ShearModulus", caption::kShearModulus, figureText(spring.shearModulus)},
        {"Density", caption::kDensityFigure, figureText(spring.density)},
        {"VertexCount", caption::kPolylineVertexCount, countText(polyline.vertexCount)},
    };
    // The polyline's own figures, where they differ from the spring's as shown.
    const auto addIfOther = [&](std::string_view name, std::string_view caption, double value, std::size_t same) {
        std::string text = figureText(value);
        // The comparison is on the formatted text, so values that agree to ten significant digits
        // are not shown twice. The most rows are seven plus these four, the eleven of
        // kPreviewFigureRows.
        if (text != rows[same].text)
            rows.push_back({name, caption, std::move(text)});
    };
    addIfOther("PolylineHeight", caption::kPolylineHeight, polyline.totalHeight, 0);
    addIfOther("PolylineFinalPitch", caption::kPolylineFinalPitch, polyline.finalPitch, 1);
    addIfOther("PolylineFinalDiameter", caption::kPolylineFinalDiameter, polyline.finalDiameter, 2);
    addIfOther("PolylineLength", caption::kPolylineLength, polyline.length, 3);
    return rows;
}

GridCell viewCell(PreviewView view)
{
    switch (view) {
    case PreviewView::Top:
        return {0, 0};
    case PreviewView::Front:
        return {0, 1};
    case PreviewView::Turned:
        break;
    }
    // Turned, or any value that is neither Top nor Front, takes the bottom-left cell.
    return {1, 0};
}

PreviewLayout previewLayout(int width, int height, int margin, int line)
{
    PreviewLayout layout;
    const int columnWidth = std::max((width - 3 * margin) / 2, 1);
    const int viewHeight = std::max((height - 3 * margin - 2 * line) / 2, 1);
    const int columns[] = {margin, 2 * margin + columnWidth};
    const int rows[] = {margin, 2 * margin + line + viewHeight};
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        const GridCell cell = viewCell(static_cast<PreviewView>(view));
        const int left = columns[cell.column];
        const int top = rows[cell.row];
        layout.viewCaptions[view] = {left, top, columnWidth, line};
        layout.views[view] = {left, top + line, columnWidth, viewHeight};
    }
    const int captionWidth = columnWidth / 2;
    for (std::size_t figure = 0; figure < kPreviewFigureRows; ++figure) {
        // The figures start one line below their cell's top, where a view's caption would sit, and
        // take one line each; the caption fills half the column and the value the other half.
        const int top = rows[kFiguresCell.row] + line + static_cast<int>(figure) * line;
        layout.figureCaptions[figure] = {columns[kFiguresCell.column], top, captionWidth, line};
        layout.figureValues[figure]
            = {columns[kFiguresCell.column] + captionWidth, top, columnWidth - captionWidth, line};
    }
    // The refusal fills the middle third of the height, across the width between the margins.
    layout.refusal = {margin, height / 3, std::max(width - 2 * margin, 1), height / 3};
    return layout;
}

void PreviewModel::pressAt(double x, double y)
{
    // Only the starting point is recorded; the angles change in dragTo.
    dragX_ = x;
    dragY_ = y;
}

bool PreviewModel::dragTo(double x, double y)
{
    // The movement is measured from the last recorded point, not the press, so each call applies
    // only its own step. No movement returns false, so the caller can skip repainting.
    const double dx = x - dragX_;
    const double dy = y - dragY_;
    dragX_ = x;
    dragY_ = y;
    if (dx == 0.0 && dy == 0.0)
        return false;
    angles_ = turned(angles_, dx, dy);
    return true;
}

PreviewRequest PreviewModel::request(const std::array<PixelRect, kPreviewViewCount>& rects, double scale) const
{
    PreviewRequest request;
    request.fields = fields_;
    request.angles = angles_;
    request.rects = rects;
    // The margin and tolerance are in pixels at 96 dpi and are scaled to device pixels: at scale
    // 1.5 the margin is 12 and the tolerance 0.375.
    request.margin = kViewMarginPixels * scale;
    request.tolerance = kViewTolerancePixels * scale;
    return request;
}

bool PreviewModel::startComputing()
{
    // While a computation runs, a new request only sets again_; it does not start a second
    // computation.
    if (computing_) {
        again_ = true;
        return false;
    }
    again_ = false;
    computing_ = true;
    return true;
}

bool PreviewModel::finishComputing()
{
    // With again_ set, the result is stale. again_ stays set, so isUpToDate stays false until the
    // next startComputing clears it. shownOnce_ is set only when a result is accepted.
    computing_ = false;
    if (again_)
        return false;
    shownOnce_ = true;
    return true;
}

} // namespace quelix::form

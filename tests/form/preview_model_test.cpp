#include "conversion/parameter_reading.h"
#include "form/captions.h"
#include "form/preview_layout.h"
#include "form/preview_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quelix::form {
namespace {

TEST(JoinRuns, JoinsSegmentsThatFollowOnAndBreaksWhereOneDoesNot)
{
    struct Case {
        const char* name;
        std::vector<Segment> segments;
        std::vector<std::vector<Point2>> runs;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one segment", {{{0, 0}, {1, 0}}}, {{{0, 0}, {1, 0}}}},
        {"a chain", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}}, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        {"a gap", {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}, {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}}},
        // A segment that starts where an earlier run (not the last) ended starts a run of its own.
        {"back to an earlier end", {{{0, 0}, {1, 0}}, {{5, 5}, {6, 6}}, {{1, 0}, {2, 0}}},
            {{{0, 0}, {1, 0}}, {{5, 5}, {6, 6}}, {{1, 0}, {2, 0}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinRuns(c.segments), c.runs) << c.name;
}

TEST(Turned, TurnsHalfADegreeAPixelAndNeverPastStraightAboveOrBelow)
{
    const ViewAngles start; // -35° about the axis, 25° up
    const ViewAngles across = turned(start, 10, 0);
    EXPECT_DOUBLE_EQ(across.azimuthDegrees, -40.0);
    EXPECT_DOUBLE_EQ(across.elevationDegrees, 25.0);
    const ViewAngles down = turned(start, 0, 20);
    EXPECT_DOUBLE_EQ(down.elevationDegrees, 35.0);
    EXPECT_DOUBLE_EQ(turned(start, 0, 1000).elevationDegrees, 90.0);
    EXPECT_DOUBLE_EQ(turned(start, 0, -1000).elevationDegrees, -90.0);
    // A whole turn (720 pixels) comes back to where it started, within (-180, 180].
    EXPECT_NEAR(turned(start, 720, 0).azimuthDegrees, -35.0, 1e-12);
    EXPECT_NEAR(turned(start, -420, 0).azimuthDegrees, 175.0, 1e-12);
}

TEST(PreviewModel, DragsTurnTheViewByWhatTheMouseMoved)
{
    PreviewModel model;
    model.pressAt(100, 50);
    EXPECT_FALSE(model.dragTo(100, 50)); // no move, no turn
    EXPECT_TRUE(model.dragTo(110, 40));
    EXPECT_DOUBLE_EQ(model.angles().azimuthDegrees, -40.0);
    EXPECT_DOUBLE_EQ(model.angles().elevationDegrees, 20.0);
    // From where the last move left it, not from the press.
    EXPECT_TRUE(model.dragTo(112, 40));
    EXPECT_DOUBLE_EQ(model.angles().azimuthDegrees, -41.0);
    // A new press starts a new drag.
    model.pressAt(0, 0);
    EXPECT_TRUE(model.dragTo(0, 2));
    EXPECT_DOUBLE_EQ(model.angles().elevationDegrees, 21.0);
}

TEST(PreviewModel, ANewerRequestWinsOverTheOneComputing)
{
    PreviewModel model;
    EXPECT_FALSE(model.isUpToDate()); // nothing shown yet
    ASSERT_TRUE(model.startComputing());
    EXPECT_TRUE(model.isComputing());
    // The fields change twice while the worker is busy: no second worker.
    EXPECT_FALSE(model.startComputing());
    EXPECT_FALSE(model.startComputing());
    // Its result is out of date: not shown, and one new computation starts.
    EXPECT_FALSE(model.finishComputing());
    EXPECT_FALSE(model.isUpToDate());
    ASSERT_TRUE(model.startComputing());
    EXPECT_TRUE(model.finishComputing());
    EXPECT_TRUE(model.isUpToDate());
    EXPECT_FALSE(model.isComputing());
}

TEST(PreviewModel, RequestsTheFieldsAnglesAndRectsWithMarginAndToleranceScaled)
{
    PreviewModel model;
    ConvertRequest fields;
    fields.diameter = "10";
    fields.pitch = "2";
    model.setFields(fields);
    model.pressAt(0, 0);
    model.dragTo(4, 0);
    const std::array<PixelRect, kPreviewViewCount> rects{{{0, 0, 300, 200}, {0, 0, 310, 210}, {0, 0, 320, 220}}};
    const PreviewRequest request = model.request(rects, 1.5);
    EXPECT_EQ(request.fields.diameter, "10");
    EXPECT_EQ(request.fields.pitch, "2");
    EXPECT_DOUBLE_EQ(request.angles.azimuthDegrees, -37.0);
    EXPECT_DOUBLE_EQ(request.rects[2].width, 320.0);
    EXPECT_DOUBLE_EQ(request.margin, 12.0); // 8 pixels at 96 dpi
    EXPECT_DOUBLE_EQ(request.tolerance, 0.375); // a quarter pixel
}

TEST(PreviewPage, ShowsTheRefusalAloneOrTheFiguresAsText)
{
    PreviewPicture refused;
    refused.refusal = "直径を入力してください。";
    refused.figures.vertexCount = 73;
    const PreviewPage refusal = previewPage(refused);
    EXPECT_TRUE(refusal.refused);
    EXPECT_EQ(refusal.refusal, "直径を入力してください。");
    EXPECT_EQ(refusal.figures[0], "");

    PreviewPicture drawn;
    drawn.figures = {720001, 20000.0, 10.0, 2.0, 314159.2654};
    const PreviewPage figures = previewPage(drawn);
    EXPECT_FALSE(figures.refused);
    const std::array<std::string, kPreviewFigureCount> expected{"720,001", "20000", "10", "2", "314159.2654"};
    EXPECT_EQ(figures.figures, expected);
    EXPECT_EQ(previewFigureCaptions()[0], "頂点の数");
    EXPECT_EQ(previewFigureCaptions()[4], "らせんの長さ");
}

bool overlaps(const ClientRect& a, const ClientRect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

TEST(PreviewLayout, PutsTheViewsTwoByTwoWithTheFiguresBottomRight)
{
    const PreviewLayout layout = previewLayout(560, 580, 8, 20);
    const auto& top = layout.views[static_cast<std::size_t>(PreviewView::Top)];
    const auto& front = layout.views[static_cast<std::size_t>(PreviewView::Front)];
    const auto& turnedView = layout.views[static_cast<std::size_t>(PreviewView::Turned)];
    // (560 - 3 × 8) / 2 = 268 wide; (580 - 3 × 8 - 2 × 20) / 2 = 258 high.
    EXPECT_EQ(top, (ClientRect{8, 28, 268, 258}));
    EXPECT_EQ(front, (ClientRect{284, 28, 268, 258}));
    EXPECT_EQ(turnedView, (ClientRect{8, 314, 268, 258}));
    EXPECT_EQ(layout.viewCaptions[0], (ClientRect{8, 8, 268, 20}));
    // The figures, a line each under the front view's column, caption then value.
    EXPECT_EQ(layout.figureCaptions[0], (ClientRect{284, 314, 134, 20}));
    EXPECT_EQ(layout.figureValues[4], (ClientRect{418, 394, 134, 20}));
    std::vector<ClientRect> parts;
    for (std::size_t view = 0; view < kPreviewViewCount; ++view) {
        parts.push_back(layout.views[view]);
        parts.push_back(layout.viewCaptions[view]);
    }
    for (std::size_t figure = 0; figure < kPreviewFigureCount; ++figure) {
        parts.push_back(layout.figureCaptions[figure]);
        parts.push_back(layout.figureValues[figure]);
    }
    for (std::size_t a = 0; a < parts.size(); ++a) {
        EXPECT_LE(parts[a].left + parts[a].width, 560) << a;
        EXPECT_LE(parts[a].top + parts[a].height, 580) << a;
        for (std::size_t b = a + 1; b < parts.size(); ++b)
            EXPECT_FALSE(overlaps(parts[a], parts[b])) << a << " " << b;
    }
    EXPECT_EQ(viewCell(PreviewView::Turned).row, 1);

    // With the widest caption's width, the captions' column takes it and a margin, so that
    // a caption wider than half the column (as at 150 % in a narrow window) does not run
    // into its value; the value takes the rest.
    const PreviewLayout measured = previewLayout(400, 440, 12, 30, 140);
    const ClientRect caption = measured.figureCaptions[3];
    const ClientRect value = measured.figureValues[3];
    EXPECT_EQ(caption.width, 152);
    EXPECT_EQ(value.left, caption.left + caption.width);
    EXPECT_EQ(value.left + value.width, 400 - 12);
    // Never wider than the column less a margin for the value.
    EXPECT_EQ(previewLayout(400, 440, 12, 30, 1000).figureCaptions[0].width, (400 - 36) / 2 - 12);
    EXPECT_EQ(kFiguresCell.column, 1);
}

TEST(KeepBeside, MovesAGrownWindowBackBesideItsOwnerOnTheScreen)
{
    const ScreenRect screen{0, 0, 1024, 768};
    const ScreenRect form{0, 0, 420, 430};
    // Still on the screen and off the form: it stays where it is.
    EXPECT_EQ(keepBeside({428, 0, 560, 600}, form, screen, 8), (ScreenRect{428, 0, 560, 600}));
    EXPECT_EQ(keepBeside({450, 100, 500, 600}, form, screen, 8), (ScreenRect{450, 100, 500, 600}));
    // Grown past the screen's right edge (a long figure widened it from 560 to 700): back
    // inside, at its new size, overlapping the form only by what the screen lacks.
    const ScreenRect grown = keepBeside({428, 0, 700, 600}, form, screen, 8);
    EXPECT_EQ(grown.width, 700);
    EXPECT_EQ(grown.right(), 1024);
    // Over the form after it grew: to the side with the most room (the left, 492 pixels),
    // overlapping the form only by the 68 pixels the screen lacks.
    EXPECT_EQ(keepBeside({300, 0, 560, 600}, {500, 0, 400, 400}, screen, 8), (ScreenRect{0, 0, 560, 600}));
}

TEST(PlaceBeside, KeepsTheLeastSizeAndStaysInsideTheScreen)
{
    const ScreenRect screen{0, 0, 1024, 768};
    // Room on the right: beside the owner, at the size wanted.
    EXPECT_EQ(placeBeside({0, 0, 420, 430}, 560, 600, 400, 440, screen, 8), (ScreenRect{428, 0, 560, 600}));
    // No side has the room: the roomiest side, shrunk, but not below the least size, and
    // then moved back inside the screen over the owner's edge.
    const ScreenRect squeezed = placeBeside({300, 0, 500, 700}, 560, 600, 400, 440, screen, 8);
    EXPECT_EQ(squeezed.width, 400);
    EXPECT_EQ(squeezed.height, 600);
    EXPECT_LE(squeezed.right(), screen.right());
    EXPECT_GE(squeezed.left, 0);
    // A window of fixed size (least = wanted) that fits on the left goes there whole.
    EXPECT_EQ(placeBeside({600, 100, 400, 400}, 576, 428, 576, 428, screen, 8), (ScreenRect{16, 100, 576, 428}));
}

// The picture's figures as drawPreview() gives them for `fields`, without the views.
PreviewPicture figuresOf(const ConvertRequest& fields)
{
    PreviewPicture picture;
    const ParameterReading reading = readParameters(fields);
    picture.refusal = reading.refusal;
    picture.figures = helixFigures(reading);
    picture.spring = reading.spring;
    if (reading.spring)
        picture.springFigures = springFigures(*reading.spring);
    return picture;
}

std::vector<std::string_view> namesOf(const std::vector<PreviewFigure>& rows)
{
    std::vector<std::string_view> names;
    names.reserve(rows.size());
    for (const PreviewFigure& row : rows)
        names.push_back(row.name);
    return names;
}

TEST(PreviewFigures, ASpringShowsItsOwnFiguresAndThePolylinesOnlyWhereTheyDiffer)
{
    // Closed unground ends, d 2, D 20, Na 8, p 6, one dead coil each: L0 = 6·8 + 2·1·2 + 2
    // = 54; the centre line runs from d/2 to L0 − d/2, 53 high, and ends in a dead coil
    // whose pitch is about d = 2.
    ConvertRequest fields;
    fields.diameter = "20";
    fields.pitch = "6";
    fields.turns = "8";
    fields.spring.endType = "closed";
    fields.spring.wire = "2";
    const PreviewPicture picture = figuresOf(fields);
    ASSERT_TRUE(picture.spring);
    const std::vector<PreviewFigure> rows = previewFigures(picture);
    EXPECT_EQ(namesOf(rows),
        (std::vector<std::string_view>{"FreeLength", "ActivePitch", "MeanDiameter", "WireLength", "ShearModulus",
            "Density", "VertexCount", "PolylineHeight", "PolylineFinalPitch", "PolylineLength"}));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (PreviewFigure{"FreeLength", caption::kFreeLengthFigure, "54"}));
    EXPECT_EQ(rows[1].text, "6");
    EXPECT_EQ(rows[2].text, "20");
    EXPECT_EQ(rows[3].text, figureText(picture.springFigures.wireLength));
    EXPECT_EQ(rows[4], (PreviewFigure{"ShearModulus", caption::kShearModulus, "78500"}));
    EXPECT_EQ(rows[5], (PreviewFigure{"Density", caption::kDensityFigure, "7.85"}));
    EXPECT_EQ(rows[7], (PreviewFigure{"PolylineHeight", caption::kPolylineHeight, "53"}));
    // d and the clearance d/10000 apart in space: a rise a little over d.
    EXPECT_EQ(rows[8].name, "PolylineFinalPitch");
    EXPECT_EQ(rows[8].caption, caption::kPolylineFinalPitch);
    EXPECT_TRUE(rows[8].text.starts_with("2.00")) << rows[8].text;
    EXPECT_NE(rows[9].text, rows[3].text) << "the chords are shorter than the wire";
    for (const PreviewFigure& row : rows)
        EXPECT_TRUE(row.caption.starts_with("折れ線") == row.name.starts_with("Polyline") || row.name == "VertexCount")
            << row.name;
    EXPECT_TRUE(rows[6].caption.starts_with("折れ線"));
    EXPECT_LE(rows.size(), kPreviewFigureRows);

    // By the free length and the outer diameter (54 and 22): the solved p and D show.
    ConvertRequest solved = fields;
    solved.diameter.clear();
    solved.pitch.clear();
    solved.spring.outerDiameter = "22";
    solved.spring.freeLength = "54";
    const std::vector<PreviewFigure> solvedRows = previewFigures(figuresOf(solved));
    ASSERT_GE(solvedRows.size(), 3u);
    EXPECT_EQ(solvedRows[1].text, "6");
    EXPECT_EQ(solvedRows[2].text, "20");

    // A conical spring: its polyline's last diameter is another than D, and says so.
    ConvertRequest conical = fields;
    conical.diameterIncrement = "1";
    const std::vector<std::string_view> conicalNames = namesOf(previewFigures(figuresOf(conical)));
    EXPECT_NE(std::find(conicalNames.begin(), conicalNames.end(), "PolylineFinalDiameter"), conicalNames.end());

    // The plain helix keeps its five figures, by their names.
    ConvertRequest helix;
    helix.diameter = "10";
    helix.pitch = "2";
    helix.turns = "10";
    const PreviewPage page = previewPage(figuresOf(helix));
    EXPECT_EQ(namesOf(page.rows),
        (std::vector<std::string_view>{"VertexCount", "TotalHeight", "FinalDiameter", "FinalPitch", "HelixLength"}));
    for (std::size_t figure = 0; figure < kPreviewFigureCount; ++figure) {
        EXPECT_EQ(page.rows[figure].text, page.figures[figure]);
        EXPECT_EQ(page.rows[figure].caption, previewFigureCaptions()[figure]);
    }
}

TEST(PlaceBesideAvoiding, PutsTheSpringPreviewWhereItCoversNeitherItsOwnerNorTheForm)
{
    const ScreenRect screen{0, 0, 1920, 1080};
    const int gap = 8;
    const ScreenRect form{100, 100, 500, 600};
    // The spring window right of the form: its preview goes right of it, not back over the form.
    const ScreenRect spring{608, 100, 600, 500};
    ScreenRect placed = placeBesideAvoiding(spring, {form}, 560, 580, 400, 440, screen, gap);
    EXPECT_EQ(placed, (ScreenRect{1216, 100, 560, 580}));
    // No room right of it: below it, which covers nothing.
    const ScreenRect wide{608, 100, 1200, 300};
    placed = placeBesideAvoiding(wide, {form}, 560, 580, 400, 440, screen, gap);
    EXPECT_EQ(placed, (ScreenRect{608, 408, 560, 580}));
    EXPECT_FALSE(overlap(placed, form));
    // Left of it when the left is free of the form.
    const ScreenRect atRight{1300, 100, 600, 500};
    placed = placeBesideAvoiding(atRight, {ScreenRect{1300, 620, 600, 400}}, 560, 580, 400, 440, screen, gap);
    EXPECT_EQ(placed, (ScreenRect{732, 100, 560, 580}));
    // A screen with room nowhere: placeBeside()'s place, inside the screen.
    const ScreenRect small{0, 0, 1024, 768};
    const ScreenRect fills{0, 0, 1024, 700};
    placed = placeBesideAvoiding(fills, {form}, 560, 580, 400, 440, small, gap);
    EXPECT_EQ(placed, placeBeside(fills, 560, 580, 400, 440, small, gap));
    EXPECT_LE(placed.bottom(), small.bottom());
}

} // namespace
} // namespace quelix::form

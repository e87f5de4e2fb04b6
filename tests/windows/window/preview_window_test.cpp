// Both previews under Wine: the form's (menu, F5, figures, picture, refusal) and the
// spring window's (the wire beside its centre line).
#include "tests/windows/window/window_harness.h"

namespace quelix::window_test {

TEST_F(QuelixWindowTest, TheMenuAndF5OpenThePreviewBesideTheForm)
{
    start();
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");

    // What choosing 表示 → プレビュー sends the window.
    ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kPreviewCommandId, 0), 0);
    const HWND preview = waitForPreview();
    ASSERT_NE(preview, nullptr) << "the preview did not open";
    EXPECT_EQ(textOf(preview), form::caption::kPreviewTitle);
    // The figures of the D 10, P 2 helix of one turn: 73 vertices, 5° apart.
    ASSERT_TRUE(waitFor([&] { return previewText(preview, kVertexCountId) == "73"; }))
        << previewText(preview, kVertexCountId);
    EXPECT_EQ(previewText(preview, kTotalHeightId), "2");
    EXPECT_EQ(previewText(preview, kFinalDiameterId), "10");
    EXPECT_EQ(previewText(preview, kFinalPitchId), "2");
    const double length = std::stod(previewText(preview, kHelixLengthId));
    const double trueLength = std::hypot(10 * 3.14159265358979, 2.0);
    EXPECT_TRUE(length < trueLength && length > trueLength * 0.999) << length;

    // Beside the form, not over it, and inside the screen.
    RECT form{};
    RECT beside{};
    RECT overlap{};
    ::GetWindowRect(window_, &form);
    ::GetWindowRect(preview, &beside);
    EXPECT_FALSE(::IntersectRect(&overlap, &form, &beside));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(preview, MONITOR_DEFAULTTONEAREST), &monitor));
    EXPECT_GE(beside.left, monitor.rcWork.left);
    EXPECT_GE(beside.top, monitor.rcWork.top);
    EXPECT_LE(beside.right, monitor.rcWork.right);
    EXPECT_LE(beside.bottom, monitor.rcWork.bottom);

    // The views show the helix around the base circle, once they are painted.
    const HWND topView = ::GetDlgItem(preview, kTopViewId);
    EXPECT_TRUE(waitFor([&] {
        const ScreenPixels top = screenPixels(topView);
        return top.count(isHelixColour) > 100u && top.count(isCircleColour) > 50u;
    })) << "the top view shows no helix around a circle";

    // Closed, it comes back with F5 pressed in the form.
    ::PostMessageW(preview, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !::IsWindowVisible(preview); }));
    ::PostMessageW(control(ControlRole::ConvertButton), WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(waitForPreview(), preview);
    EXPECT_TRUE(windowsOf(process_.dwProcessId, L"#32770", true).empty());
}

TEST_F(QuelixWindowTest, ThePreviewFollowsTheFieldsTurnsAndShowsRefusalsInPlace)
{
    start();
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    ::PostMessageW(control(ControlRole::ConvertButton), WM_KEYDOWN, VK_F5, 0);
    const HWND preview = waitForPreview();
    ASSERT_NE(preview, nullptr) << "F5 did not open the preview";
    ASSERT_TRUE(waitFor([&] { return previewText(preview, kVertexCountId) == "73"; }));
    const HWND front = ::GetDlgItem(preview, kFrontViewId);

    ConvertRequest fields;
    fields.diameter = "10";
    fields.pitch = "2";
    const RECT oneTurn = projectedHelixBox(front, PreviewView::Front, fields);
    EXPECT_TRUE(waitFor([&] { return closeTo(screenPixels(front).box(isHelixColour), oneTurn); }))
        << "the front view does not show the turn where the projection puts it";

    // Three turns: the helix as tall as its projection says, not one turn's.
    type(ControlRole::TurnsEdit, "3");
    EXPECT_TRUE(waitFor([&] { return previewText(preview, kVertexCountId) == "217"; }));
    EXPECT_EQ(previewText(preview, kTotalHeightId), "6");
    fields.turns = "3";
    const RECT threeTurns = projectedHelixBox(front, PreviewView::Front, fields);
    EXPECT_TRUE(waitFor([&] { return closeTo(screenPixels(front).box(isHelixColour), threeTurns); }))
        << "the front view does not show the three turns where the projection puts them";

    // The turned view turns with the mouse by half a degree a pixel; the others stay.
    const HWND turnedView = ::GetDlgItem(preview, kTurnedViewId);
    const ScreenPixels frontBefore = screenPixels(front);
    ::PostMessageW(turnedView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    ::PostMessageW(turnedView, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(160, 80));
    ::PostMessageW(turnedView, WM_LBUTTONUP, 0, MAKELPARAM(160, 80));
    const RECT turnedBox = projectedHelixBox(turnedView, PreviewView::Turned, fields, form::turned({}, 60, -20));
    EXPECT_FALSE(closeTo(turnedBox, projectedHelixBox(turnedView, PreviewView::Turned, fields)));
    EXPECT_TRUE(waitFor([&] { return closeTo(screenPixels(turnedView).box(isHelixColour), turnedBox); }))
        << "the turned view does not show the helix at the angles dragged to";
    EXPECT_EQ(screenPixels(front).pixels, frontBefore.pixels);

    // A refusal stands in place of the views, never in a message box.
    const HWND refusal = ::GetDlgItem(preview, kRefusalMessageId);
    type(ControlRole::PitchEdit, "0");
    EXPECT_TRUE(waitFor([&] { return ::IsWindowVisible(refusal) != 0; }));
    EXPECT_EQ(textOf(refusal), "ピッチを入力してください。");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(preview, kTopViewId)));
    EXPECT_TRUE(windowsOf(process_.dwProcessId, L"#32770", true).empty());
    type(ControlRole::PitchEdit, "2");
    EXPECT_TRUE(waitFor([&] { return ::IsWindowVisible(refusal) == 0; }));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(preview, kTopViewId)));
    EXPECT_EQ(previewText(preview, kVertexCountId), "217");
}

// At 150 %, both previews open inside the screen with every caption and figure whole.
TEST_F(SpringWindowTest, BothPreviewsShowTheirFiguresWholeAt150Percent)
{
    startAt(144);
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2.453125");
    type(ControlRole::TurnsEdit, "12.75");
    ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kPreviewCommandId, 0), 0);
    const HWND formPreview = waitForPreview();
    ASSERT_NE(formPreview, nullptr);
    ASSERT_TRUE(waitFor([&] { return !previewText(formPreview, kHelixLengthId).empty(); }));
    expectPreviewWholeOnScreen(formPreview);

    openSpring();
    enter(workedExample());
    clickSpring(Role::PreviewButton);
    const HWND preview = waitForPreviewOtherThan(formPreview);
    ASSERT_NE(preview, nullptr) << "the spring's preview did not open";
    ASSERT_TRUE(waitFor([&] { return !previewText(preview, kHelixLengthId).empty(); }));
    expectPreviewWholeOnScreen(preview);
}

TEST_F(SpringWindowTest, ItsPreviewShowsTheSpringsWireBesideItAndFollowsIt)
{
    start();
    // The form's preview of a plain helix, which shows no wire.
    type(ControlRole::DiameterEdit, "10");
    type(ControlRole::PitchEdit, "2");
    ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kPreviewCommandId, 0), 0);
    const HWND formPreview = waitForPreview();
    ASSERT_NE(formPreview, nullptr);
    ASSERT_TRUE(waitFor([&] { return previewText(formPreview, kVertexCountId) == "73"; }));
    EXPECT_TRUE(waitFor([&] {
        const ScreenPixels front = screenPixels(::GetDlgItem(formPreview, kFrontViewId));
        return front.count(isHelixColour) > 50u && front.count(isWireColour) == 0u;
    })) << "the helix's front view is not the plain helix";

    openSpring();
    enter(workedExample());
    clickSpring(Role::PreviewButton);
    const HWND preview = waitForPreviewOtherThan(formPreview);
    ASSERT_NE(preview, nullptr) << "the spring's preview did not open";
    EXPECT_EQ(::GetWindow(preview, GW_OWNER), spring_);
    EXPECT_TRUE(placedBeside(preview, spring_));

    // The front view shows the wire around the centre line.
    ASSERT_TRUE(waitFor([&] { return !previewText(preview, kVertexCountId).empty(); }));
    EXPECT_TRUE(waitFor([&] {
        const ScreenPixels front = screenPixels(::GetDlgItem(preview, kFrontViewId));
        return front.count(isWireColour) > 200u && front.count(isHelixColour) > 50u;
    })) << "the front view shows no wire";

    // The spring's own figures, L0 first, each selectable; the polyline's under their own
    // names only where they differ (ground ends: its height is L0, its last pitch d).
    const HWND freeLength = ::GetDlgItem(preview, kPreviewFigureValueId);
    EXPECT_TRUE(waitFor([&] { return textOf(freeLength) == "52"; })) << textOf(freeLength);
    EXPECT_EQ(classOf(freeLength), L"Edit");
    EXPECT_NE(::GetWindowLongPtrW(freeLength, GWL_STYLE) & ES_READONLY, 0);
    for (std::size_t row = 0; row < form::kPreviewFigureRows; ++row) {
        const HWND value = ::GetDlgItem(preview, kPreviewFigureValueId + static_cast<int>(row));
        ASSERT_NE(value, nullptr) << row;
        EXPECT_EQ(::IsWindowVisible(value) != FALSE, !textOf(value).empty()) << row;
    }
    EXPECT_EQ(previewText(preview, kPreviewFigureValueId + 1), "6"); // p
    EXPECT_EQ(previewText(preview, kPreviewFigureValueId + 4), "78500"); // G
    EXPECT_EQ(previewText(preview, kPreviewFigureValueId + 5), "7.85"); // density
    // The form's preview's figures are selectable too, and コピー copies them all.
    EXPECT_EQ(classOf(::GetDlgItem(formPreview, kVertexCountId)), L"Edit");
    emptyClipboard();
    ::SendMessageW(formPreview, WM_COMMAND, MAKEWPARAM(kCopyFiguresCommandId, 0), 0);
    EXPECT_EQ(clipboardText().rfind("vertex_count=73\r\ntotal_height=", 0), 0u) << clipboardText();
    ::SendMessageW(preview, WM_COMMAND, MAKEWPARAM(kCopyFiguresCommandId, 0), 0);
    EXPECT_EQ(clipboardText().rfind("total_coils=10\r\n", 0), 0u) << clipboardText();

    // It follows the spring window's fields, not the form's.
    const std::string eightCoils = previewText(preview, kVertexCountId);
    typeSpring(Role::ActiveCoilsEdit, "4");
    EXPECT_TRUE(waitFor([&] { return previewText(preview, kVertexCountId) != eightCoils; }));
    EXPECT_EQ(previewText(formPreview, kVertexCountId), "73");

    // It goes with the spring window and comes back with the button.
    clickSpring(Role::CloseButton);
    EXPECT_TRUE(waitFor([&] { return !::IsWindowVisible(preview) && !::IsWindowVisible(spring_); }));
    ASSERT_EQ(chooseSpringDesign(), spring_);
    clickSpring(Role::PreviewButton);
    EXPECT_TRUE(waitFor([&] { return ::IsWindowVisible(preview) != 0; }));
    EXPECT_TRUE(windowsOf(process_.dwProcessId, L"#32770", true).empty());

    // Each preview is named for what it shows, and Escape closes it.
    EXPECT_EQ(textOf(preview), "ばねのプレビュー — Quelix");
    EXPECT_EQ(textOf(formPreview), "プレビュー — Quelix");
    for (const HWND shown : {preview, formPreview}) {
        ::PostMessageW(shown, WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageW(shown, WM_KEYUP, VK_ESCAPE, 0);
        EXPECT_TRUE(waitFor([&] { return ::IsWindowVisible(shown) == 0; })) << textOf(shown);
    }
    EXPECT_TRUE(::IsWindowVisible(spring_));
}

} // namespace quelix::window_test

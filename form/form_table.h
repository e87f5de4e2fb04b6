#pragma once

#include "form/captions.h"

#include <array>
#include <cstddef>
#include <string_view>

// The Quelix form: every control with its object name, its role, its caption or starting
// text, its place and size in twips and its tab index. The Qt window (qt/) and the Win32
// window (win32/) both build their form from this table, and their tests check them
// against it, so a control is added or moved here once.
namespace quelix::form {

// What a control is for. The windows and the tests name controls by role; the object
// name is what tools and tests outside the program see (Qt object name; Win32 control ID
// from win32/control_ids.h).
enum class ControlRole {
    DriveList, // drive of the output folder
    DirectoryList, // output folder
    FileNameCaption,
    FileNameEdit, // output file name
    DiameterCaption,
    DiameterEdit, // D
    PitchCaption,
    PitchEdit, // P
    TurnsCaption,
    TurnsEdit, // N
    DirectionFrame, // groups the two direction options
    RightHandedOption,
    LeftHandedOption,
    DiameterIncrementCaption,
    DiameterIncrementEdit, // diameter increment per turn
    PitchIncrementCaption,
    PitchIncrementEdit, // pitch increment per turn
    ConvertButton, // the default button
    ExitButton,
};
inline constexpr std::size_t kControlCount = 19;

enum class ControlKind { Label, Edit, Button, Frame, Option, DriveList, DirectoryList };

struct FormControl {
    ControlRole role;
    ControlKind kind;
    std::string_view objectName;
    // A caption, or an edit's starting text; UTF-8.
    std::string_view text;
    // Twips from the client area's top left; an option's place is relative to its frame.
    int left, top, width, height;
    // The control's place in the keyboard order; labels and the frame take no focus, but
    // their index still orders the Win32 window's Z order.
    int tabIndex;
};

// 1440 twips make an inch: 15 a pixel at 96 dpi.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kFormWidthTwips = 6135;
inline constexpr int kFormHeightTwips = 6015;

// By role, in the order of ControlRole.
inline constexpr std::array<FormControl, kControlCount> kFormControls = {{
    {ControlRole::DriveList, ControlKind::DriveList, "Drive1", "", 120, 120, 2775, 300, 2},
    {ControlRole::DirectoryList, ControlKind::DirectoryList, "Dir1", "", 240, 480, 2775, 3660, 7},
    {ControlRole::FileNameCaption, ControlKind::Label, "Label2", caption::kFileName, 120, 4320, 1215, 255, 5},
    {ControlRole::FileNameEdit, ControlKind::Edit, "Text10", "", 120, 4680, 3015, 375, 6},
    {ControlRole::DiameterCaption, ControlKind::Label, "Label1", caption::kDiameter, 3120, 720, 615, 255, 3},
    {ControlRole::DiameterEdit, ControlKind::Edit, "Text1", "", 4200, 600, 1695, 375, 4},
    {ControlRole::PitchCaption, ControlKind::Label, "Label3", caption::kPitch, 3120, 1200, 615, 255, 8},
    {ControlRole::PitchEdit, ControlKind::Edit, "Text2", "", 4200, 1080, 1695, 375, 9},
    {ControlRole::TurnsCaption, ControlKind::Label, "Label4", caption::kTurns, 3120, 1680, 615, 255, 10},
    {ControlRole::TurnsEdit, ControlKind::Edit, "Text3", "1", 4200, 1560, 1695, 375, 11},
    {ControlRole::DirectionFrame, ControlKind::Frame, "Frame1", caption::kDirection, 3600, 2040, 1455, 1095, 12},
    {ControlRole::RightHandedOption, ControlKind::Option, "Option1", caption::kRightHanded, 480, 360, 615, 180, 13},
    {ControlRole::LeftHandedOption, ControlKind::Option, "Option2", caption::kLeftHanded, 480, 720, 735, 180, 14},
    {ControlRole::DiameterIncrementCaption, ControlKind::Label, "Label5", caption::kDiameterIncrement, 3120, 3360, 855,
        255, 15},
    {ControlRole::DiameterIncrementEdit, ControlKind::Edit, "Text4", "0", 4200, 3240, 1695, 375, 17},
    {ControlRole::PitchIncrementCaption, ControlKind::Label, "Label6", caption::kPitchIncrement, 3120, 3840, 855, 255,
        16},
    {ControlRole::PitchIncrementEdit, ControlKind::Edit, "Text5", "0", 4200, 3720, 1695, 375, 18},
    {ControlRole::ConvertButton, ControlKind::Button, "Command1", caption::kConvert, 1440, 5280, 1215, 495, 0},
    {ControlRole::ExitButton, ControlKind::Button, "Command2", caption::kExit, 3360, 5280, 1215, 495, 1},
}};

constexpr const FormControl& formControl(ControlRole role)
{
    return kFormControls[static_cast<std::size_t>(role)];
}

// The controls in the order of their tab indexes.
std::array<const FormControl*, kControlCount> controlsInTabOrder();

// Whether the control takes the keyboard focus (labels and the frame do not).
constexpr bool takesFocus(ControlKind kind)
{
    return kind != ControlKind::Label && kind != ControlKind::Frame;
}

// Twips kept free between a caption and the box it names on its right (6 pixels at 96 dpi).
inline constexpr int kCaptionGapTwips = 90;

// The widest a caption or an option may grow to its text, in twips from its left: up to
// kCaptionGapTwips short of the box it names where that box stands on its right, else to
// the form's (or its frame's) right edge. Captions grow where the font needs more room
// than the form gave them, and never into their boxes.
int captionRoomTwips(ControlRole caption);

// The frame an option sits in; options are placed relative to it.
inline constexpr ControlRole kOptionFrame = ControlRole::DirectionFrame;

// Twips to pixels at `dpi`, rounded as Win32's MulDiv rounds.
constexpr int twipsToPixels(int twips, int dpi)
{
    const long long product = static_cast<long long>(twips) * dpi;
    const long long half = kTwipsPerInch / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kTwipsPerInch : -((-product + half) / kTwipsPerInch));
}

} // namespace quelix::form

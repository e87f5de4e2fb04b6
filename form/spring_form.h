#pragma once

#include "conversion/convert_request.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The spring window (ばね → ばねの設計): the inputs of a compression spring, the figures
// a spring maker checks, its warnings, and its own Convert, which writes into the folder
// open in the form under the form's file name. As with the form, the Qt window (qt/) and
// the Win32 window (win32/) both build it from this table, read it through
// springRequest() and show what springSummary() says, so they cannot drift apart.
namespace quelix::form {

enum class SpringControlRole {
    EndTypeCaption,
    EndTypeChoice, // the four end types, by endTypeCaption()
    WireCaption,
    WireEdit, // d
    DiameterKindChoice, // whether the next field is the mean diameter D or the outer diameter
    DiameterEdit,
    ActiveCoilsCaption,
    ActiveCoilsEdit, // Na
    LengthKindChoice, // whether the next field is the pitch p or the free length L0
    LengthEdit,
    DeadCoilsCaption,
    DeadCoilsEdit, // ne, at each end
    TransitionCaption,
    TransitionEdit, // degrees
    DiameterIncrementCaption,
    DiameterIncrementEdit, // per turn, for a conical spring
    DirectionCaption,
    DirectionChoice, // right, left
    MaterialCaption,
    MaterialChoice, // the materials table
    ShearModulusCaption,
    ShearModulusEdit, // G; empty: the material's
    ClearanceCaption,
    ClearanceEdit, // mm beyond d between turns; empty: d/10000
    FiguresFrame, // around the figures
    // Each figure's caption and value, in the order of SpringFigure.
    TotalCoilsCaption,
    TotalCoilsValue,
    ActiveCoilsFigureCaption,
    ActiveCoilsFigureValue,
    FreeLengthCaption,
    FreeLengthValue,
    SolidHeightCaption,
    SolidHeightValue,
    SpringRateCaption,
    SpringRateValue,
    SpringIndexCaption,
    SpringIndexValue,
    WahlFactorCaption,
    WahlFactorValue,
    SolidLoadCaption,
    SolidLoadValue,
    SolidStressCaption,
    SolidStressValue,
    OuterDiameterCaption,
    OuterDiameterValue,
    InnerDiameterCaption,
    InnerDiameterValue,
    WireLengthCaption,
    WireLengthValue,
    MassCaption,
    MassValue,
    Notes, // the refusal, or the warnings, one to a line
    ConvertButton, // the default button
    PreviewButton, // opens the spring's own preview
    CloseButton,
    CopyButton, // copies the figures as text, key=value lines as quelix-convert --figures prints them
    DestinationCaption,
    DestinationValue, // where Convert writes: the form's folder and file name as composed
};
inline constexpr std::size_t kSpringControlCount = static_cast<std::size_t>(SpringControlRole::DestinationValue) + 1;

enum class SpringControlKind {
    Label,
    Edit,
    Choice, // a drop-down list the user picks from and cannot type into
    Frame,
    Figure, // a value the window fills in; the user can select it but not change it
    Notes, // several lines of text the window fills in
    Button,
};

struct SpringControl {
    SpringControlRole role;
    SpringControlKind kind;
    std::string_view objectName;
    // A caption, an edit's starting text; empty for a choice (springChoices()).
    std::string_view text;
    // Twips from the client area's top left.
    int left, top, width, height;
    // The keyboard order of the controls that take the focus; -1 for the others.
    int tabIndex;
};

inline constexpr int kSpringFormWidthTwips = 8640;
inline constexpr int kSpringFormHeightTwips = 7200;

extern const std::array<SpringControl, kSpringControlCount> kSpringControls;

const SpringControl& springControl(SpringControlRole role);
// The controls that take the focus, in the order of their tab indexes.
std::vector<const SpringControl*> springControlsInTabOrder();

// A choice's items, as shown, and the one selected when the window opens.
std::vector<std::string> springChoices(SpringControlRole choice);
int springChoiceDefault(SpringControlRole choice);

// What the user has entered: each edit's text (UTF-8) and each choice's selected index,
// by role; the other entries are not read.
struct SpringEntry {
    std::array<std::string, kSpringControlCount> texts;
    std::array<int, kSpringControlCount> choices{};

    // As the window opens: the table's starting texts and each choice's default.
    static SpringEntry initial();
    std::string& text(SpringControlRole role) { return texts[static_cast<std::size_t>(role)]; }
    const std::string& text(SpringControlRole role) const { return texts[static_cast<std::size_t>(role)]; }
    int& choice(SpringControlRole role) { return choices[static_cast<std::size_t>(role)]; }
    int choice(SpringControlRole role) const { return choices[static_cast<std::size_t>(role)]; }
};

// Whether the control of `role` means something for the entry as it stands: the dead
// coils and the transition angle (and their captions) say nothing for open ends, so the
// windows grey them out and springRequest() does not read them.
bool springInputUsed(const SpringEntry& entry, SpringControlRole role);

// The run the entry asks for: a spring with the entry's fields, into `directory` under
// `fileName` (the form's).
ConvertRequest springRequest(const SpringEntry& entry, std::string directory, std::string fileName);
// The same run into the form's folder under its file name (formRequest()), from the
// form's template.
ConvertRequest springRequest(const SpringEntry& entry, const ConvertRequest& formRequest);

// What the window shows beside the inputs: each figure's text with its unit, in the
// order of the ...Value roles, and the notes. Where a run would refuse the fields, the
// figures are empty and the notes hold the refusal alone.
struct SpringSummary {
    bool accepted = false;
    std::array<std::string, 13> figures;
    std::string notes;
};
SpringSummary springSummary(const ConvertRequest& request);

// Where Convert writes for `request`: the folder and the file name as composed (a name
// such as "..\\up1" composes to ".dxf"), or the refusal when there is no name.
std::string springDestination(const ConvertRequest& request);

// A refusal or note as the spring window says it, in the words of its fields: the
// diameter field is 平均径 D there, not the plain helix's 直径.
std::string springMessage(std::string_view message);

// The entry after the user picks `index` in a kind choice (DiameterKindChoice or
// LengthKindChoice): the number in the field beside it becomes the chosen quantity of
// the spring as it stands (the mean diameter D ↔ the outer diameter D + d, the pitch p ↔
// the free length L0), written as the figures are; the field is cleared where the
// spring as it stands gives no such number.
SpringEntry switchedKind(const SpringEntry& entry, SpringControlRole choice, int index);

// All the figures of the run `request` asks for, as text to copy: key=value lines, as
// quelix-convert --figures prints them; empty where the run would refuse the fields.
std::string figuresToCopy(const ConvertRequest& request);

// The role of the value label of the n-th figure (0 for the total coils).
constexpr SpringControlRole springFigureValue(std::size_t n)
{
    return static_cast<SpringControlRole>(static_cast<std::size_t>(SpringControlRole::TotalCoilsValue) + 2 * n);
}

} // namespace quelix::form

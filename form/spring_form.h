#pragma once

#include "conversion/convert_request.h"
#include "form/load_diagram.h"

#include <array>
#include <cstddef>
#include <optional>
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
    // The working points, the design from loads and the checks, in a column of their own.
    DesignMethodCaption,
    DesignMethodChoice, // 形状から (the shape's fields) or 荷重から (the loads at the heights)
    Height1Caption,
    Height1Edit, // H1, mm; read in both methods
    Load1Caption,
    Load1Edit, // F1, N; shown and read only when designing from loads
    Height2Caption,
    Height2Edit,
    Load2Caption,
    Load2Edit,
    SeatingCaption,
    SeatingChoice, // the seatings of the buckling formula; the first is the default
    TensileStrengthCaption,
    TensileStrengthEdit, // σB; empty: the wire standard's
    YoungsModulusCaption,
    YoungsModulusEdit, // E; empty: the material's
    GradeCaption,
    GradeChoice, // none, or the accuracy grades 1 to 3
    OutputCaption,
    OutputChoice, // what Convert writes: kSpringOutputs
    CheckFiguresCaption,
    CheckFigures, // the working points' and the checks' figures, one to a line
    LoadDiagram, // the load–height diagram, painted from form/load_diagram.h
    CopyButton, // copies the figures as text, key=value lines as quelix-convert --figures prints them
    DestinationCaption,
    DestinationValue, // where Convert writes: the form's folder and file name as composed
    // The profile: the pitch and the mean diameter by rows, in a column of their own.
    ProfileCaption,
    ProfileTable, // rows of kProfileColumns; no rows: the spring of the fields alone
    ProfileAddButton, // adds an empty row at the end
    ProfileRemoveButton, // removes the row being edited, else the last
};
inline constexpr std::size_t kSpringControlCount = static_cast<std::size_t>(SpringControlRole::ProfileRemoveButton) + 1;

enum class SpringControlKind {
    Label,
    Edit,
    Choice, // a drop-down list the user picks from and cannot type into
    Frame,
    Figure, // a value the window fills in; the user can select it but not change it
    Notes, // several lines of text the window fills in
    Button,
    FigureList, // lines of figures the window fills in; selectable, not changeable, scrolled
    Diagram, // a panel the window paints
    Table, // rows of cells the user types in, under a header of kProfileColumns; scrolled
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

inline constexpr int kSpringFormWidthTwips = 15120;
inline constexpr int kSpringFormHeightTwips = 9180;

extern const std::array<SpringControl, kSpringControlCount> kSpringControls;

const SpringControl& springControl(SpringControlRole role);
// The controls that take the focus, in the order of their tab indexes.
std::vector<const SpringControl*> springControlsInTabOrder();

// A choice's items, as shown, and the one selected when the window opens.
std::vector<std::string> springChoices(SpringControlRole choice);
int springChoiceDefault(SpringControlRole choice);

// The profile table's columns: each row is one `coils:pitch:diameter` of a profile
// (conversion/spring_profile.h).
enum class ProfileColumn { Coils, Pitch, Diameter };
inline constexpr std::size_t kProfileColumnCount = 3;
struct ProfileColumnDescription {
    ProfileColumn column;
    std::string_view caption;
    int widthTwips; // the column's share of the table's width, without its scroll bar
};
extern const std::array<ProfileColumnDescription, kProfileColumnCount> kProfileColumns;
// Twips a row of the table takes, and its header.
inline constexpr int kProfileRowTwips = 315;
// A row's cells as typed (UTF-8), in the order of kProfileColumns.
using ProfileTableRow = std::array<std::string, kProfileColumnCount>;

// What the user has entered: each edit's text (UTF-8) and each choice's selected index,
// by role, and the profile table's rows; the other entries are not read.
struct SpringEntry {
    std::array<std::string, kSpringControlCount> texts;
    std::array<int, kSpringControlCount> choices{};
    std::vector<ProfileTableRow> profileRows; // none as the window opens

    // As the window opens: the table's starting texts and each choice's default.
    static SpringEntry initial();
    std::string& text(SpringControlRole role) { return texts[static_cast<std::size_t>(role)]; }
    const std::string& text(SpringControlRole role) const { return texts[static_cast<std::size_t>(role)]; }
    int& choice(SpringControlRole role) { return choices[static_cast<std::size_t>(role)]; }
    int choice(SpringControlRole role) const { return choices[static_cast<std::size_t>(role)]; }
};

// The profile the table's rows give, as --profile takes it: "coils:pitch:diameter" a row,
// the rows apart by a space, each cell without the blanks around it. A row whose cells are
// all blank is left out; a row with a blank cell, or a cell that is not one number, is
// written so that the profile's reading refuses that row (its text is then no profile to
// draw). Empty when every row is blank: no profile.
std::string profileTableText(const std::vector<ProfileTableRow>& rows);
// Whether the table's rows give a profile: some row has a cell that is not blank.
bool profileGiven(const SpringEntry& entry);
// A message naming a row of the profile (the n-th of the rows profileTableText() wrote) with the
// number of that row in the table, where blank rows before it were left out.
std::string profileTableMessage(std::string_view message, const std::vector<ProfileTableRow>& rows);

// Whether the control of `role` means something for the entry as it stands: the dead
// coils and the transition angle (and their captions) say nothing for open ends, and the
// active coils and the diameter increment nothing beside a profile's rows, so the windows
// grey them out and springRequest() does not read them. 行を削除 does nothing without rows.
bool springInputUsed(const SpringEntry& entry, SpringControlRole role);

// Whether the control of `role` is shown for the entry as it stands: designed from its
// shape (形状から), the active coils and the pitch or free length are shown and the loads
// are not; designed from its loads (荷重から), the other way round. The heights are shown
// in both. springRequest() reads only the fields shown.
bool springInputShown(const SpringEntry& entry, SpringControlRole role);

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
    // The working points' and the checks' figures (appendCheckFigures(), as quelix-convert
    // --figures prints them), each "caption: value" on a line of its own; empty where the
    // entry asks for none of them.
    std::string checkFigures;
    // The load–height diagram of an accepted spring.
    std::optional<LoadDiagram> diagram;
};
SpringSummary springSummary(const ConvertRequest& request);
// The same, with a refusal naming a profile's row by its number in the entry's table.
SpringSummary springSummary(const ConvertRequest& request, const SpringEntry& entry);

// Where Convert writes for `request`: the folder and the file name as composed (a name
// such as "..\\up1" composes to ".dxf"), or the refusal when there is no name.
std::string springDestination(const ConvertRequest& request);

// A refusal or note as the spring window says it, in the words of its fields: the
// diameter field is 平均径 D there, not the plain helix's 直径.
std::string springMessage(std::string_view message);
// The same, naming a profile's row by its number in the entry's table.
std::string springMessage(std::string_view message, const SpringEntry& entry);

// The entry after the user picks `index` in a kind choice (DiameterKindChoice or
// LengthKindChoice): the number in the field beside it becomes the chosen quantity of
// the spring as it stands (the mean diameter D ↔ the outer diameter D + d, the pitch p ↔
// the free length L0), written as the figures are; the field is cleared where the
// spring as it stands gives no such number.
SpringEntry switchedKind(const SpringEntry& entry, SpringControlRole choice, int index);

// All the figures of the run `request` asks for, as text to copy: key=value lines, as
// quelix-convert --figures prints them; empty where the run would refuse the fields.
std::string figuresToCopy(const ConvertRequest& request);

// The caption, with its unit, of a figure appendCheckFigures() gives, by its key; the key
// itself for one this table does not know.
std::string_view checkFigureCaption(std::string_view key);

// The role of the value label of the n-th figure (0 for the total coils).
constexpr SpringControlRole springFigureValue(std::size_t n)
{
    return static_cast<SpringControlRole>(static_cast<std::size_t>(SpringControlRole::TotalCoilsValue) + 2 * n);
}

} // namespace quelix::form

/*
 * Describes the spring window's controls as data and turns what is entered in them into a
 * conversion request and the texts the window shows. kSpringControls gives each control's role,
 * kind, object name, text, place and size (in twips, by this file's comments) and tab index, one
 * entry per role in role order. springChoices and springChoiceDefault fill the choice lists, and
 * SpringEntry::initial starts an entry from them. springInputUsed and springInputShown decide
 * which fields count; springRequest reads only those. springSummary reads the request back into
 * figures, notes, check figures and the load diagram. Profile rows are joined into one text, and
 * messages that number a profile row are renumbered to table rows.
 */
#include "form/spring_form.h"

#include "conversion/check_figures.h"
#include "conversion/drawing_figures.h"
#include "conversion/field_text.h"
#include "conversion/messages.h"
#include "conversion/output_path.h"
#include "conversion/parameter_reading.h"
#include "conversion/spring_checks.h"
#include "conversion/spring_design.h"
#include "conversion/spring_materials.h"
#include "form/captions.h"
#include "form/preview_layout.h"
#include "form/spring_outputs.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace quelix::form {
namespace {

using Role = SpringControlRole;
using Kind = SpringControlKind;

// Inputs on the left, a row every 420 twips; the figures in a frame on the right, a row
// every 330; the notes across the form below them, then the buttons. Each box stands far
// enough right of its caption for the longest caption of its column (横弾性係数 G (N/mm²),
// 密着時の応力 τ (N/mm²), 引張強さ σB (N/mm²)) to keep a few pixels clear of it, and the
// input column's widest boxes stand as far clear of the figures' frame.
constexpr int kInputRow = 420;
// The vertical step between rows of the input and check columns and of the figures frame.
constexpr int kFigureRow = 330;

constexpr SpringControl inputCaption(Role role, std::string_view objectName, std::string_view text, int row)
{
    // The fields are role, kind, object name, text, left, top, width, height and tab index. A tab
    // index of −1 keeps a control out of the tab order. Captions are 255 high and start 60 below
    // the top of their row's 315-high box.
    return {role, Kind::Label, objectName, text, 120, 180 + row * kInputRow, 1860, 255, -1};
}
constexpr SpringControl input(
    Role role, Kind kind, std::string_view objectName, std::string_view text, int row, int width, int tabIndex)
{
    // Boxes start at 2130, 150 right of where captions end (120 + 1860).
    return {role, kind, objectName, text, 2130, 120 + row * kInputRow, width, 315, tabIndex};
}
// A choice in a caption's place: it says what the field beside it means.
constexpr SpringControl kindChoice(Role role, std::string_view objectName, int row, int tabIndex)
{
    // Unlike a caption, this choice takes focus, so it has a tab index and a box's height.
    return {role, Kind::Choice, objectName, "", 120, 120 + row * kInputRow, 1860, 315, tabIndex};
}
constexpr SpringControl figureCaption(Role role, std::string_view objectName, std::string_view text, int row)
{
    // Figure captions run from 4950 to 7050, and their values start 60 further right at 7110.
    return {role, Kind::Label, objectName, text, 4950, 450 + row * kFigureRow, 2100, 255, -1};
}
constexpr SpringControl figureValue(Role role, std::string_view objectName, int row)
{
    return {role, Kind::Figure, objectName, "", 7110, 450 + row * kFigureRow, 1320, 255, -1};
}

// The width of an input box: 2130 + 1560 = 3690, left of the figures' frame at 4830.
constexpr int kEdit = 1560;

// A choice of long names (端部, 材料) beside a short caption: it starts where that caption
// ends, not at the column of boxes, so that the name chosen shows whole, and ends where
// the other boxes' column may end, clear of the figures' frame.
constexpr int kWideChoiceLeft = 900;
// The wide choice ends 90 short of the frame at 4830. The short caption (left 120, width 720) ends
// 60 short of the choice's left edge.
constexpr int kWideChoiceRight = 4740;
constexpr SpringControl shortCaption(Role role, std::string_view objectName, std::string_view text, int row)
{
    return {role, Kind::Label, objectName, text, 120, 180 + row * kInputRow, kWideChoiceLeft - 180, 255, -1};
}
constexpr SpringControl wideChoice(Role role, std::string_view objectName, int row, int tabIndex)
{
    return {role, Kind::Choice, objectName, "", kWideChoiceLeft, 120 + row * kInputRow,
        kWideChoiceRight - kWideChoiceLeft, 315, tabIndex};
}

// The working points and the checks: a third column, right of the figures.
constexpr SpringControl checkCaption(Role role, std::string_view objectName, std::string_view text, int row)
{
    // A third column at 8640. Its boxes start at 10560 and are 1200 wide, ending at 11760, 120
    // short of the profile column at 11880.
    return {role, Kind::Label, objectName, text, 8640, 180 + row * kInputRow, 1860, 255, -1};
}
constexpr SpringControl checkInput(Role role, Kind kind, std::string_view objectName, int row, int tabIndex)
{
    return {role, kind, objectName, "", 10560, 120 + row * kInputRow, 1200, 315, tabIndex};
}

// The profile's rows: a fourth column, with room for the rows' numbers and a scroll bar
// beside the three columns.
constexpr int kProfileLeft = 11880;
// The three profile columns below total 2400 of these 3120; the rest is left for the rows' numbers
// and a scroll bar.
constexpr int kProfileWidth = 3120;

} // namespace

// By role, in the order of SpringControlRole.
const std::array<SpringControl, kSpringControlCount> kSpringControls = {{
    shortCaption(Role::EndTypeCaption, "EndTypeCaption", caption::kEndType, 0),
    wideChoice(Role::EndTypeChoice, "EndType", 0, 0),
    inputCaption(Role::WireCaption, "WireCaption", caption::kWire, 1),
    input(Role::WireEdit, Kind::Edit, "Wire", "", 1, kEdit, 1),
    kindChoice(Role::DiameterKindChoice, "DiameterKind", 2, 2),
    input(Role::DiameterEdit, Kind::Edit, "Diameter", "", 2, kEdit, 3),
    inputCaption(Role::ActiveCoilsCaption, "ActiveCoilsCaption", caption::kActiveCoils, 3),
    input(Role::ActiveCoilsEdit, Kind::Edit, "ActiveCoils", "", 3, kEdit, 4),
    kindChoice(Role::LengthKindChoice, "LengthKind", 4, 5),
    input(Role::LengthEdit, Kind::Edit, "Length", "", 4, kEdit, 6),
    inputCaption(Role::DeadCoilsCaption, "DeadCoilsCaption", caption::kDeadCoils, 5),
    input(Role::DeadCoilsEdit, Kind::Edit, "DeadCoils", "1", 5, kEdit, 7),
    inputCaption(Role::TransitionCaption, "TransitionCaption", caption::kTransition, 6),
    input(Role::TransitionEdit, Kind::Edit, "Transition", "90", 6, kEdit, 8),
    inputCaption(Role::DiameterIncrementCaption, "DiameterIncrementCaption", caption::kSpringDiameterIncrement, 7),
    input(Role::DiameterIncrementEdit, Kind::Edit, "DiameterIncrement", "0", 7, kEdit, 9),
    inputCaption(Role::DirectionCaption, "DirectionCaption", caption::kDirection, 8),
    input(Role::DirectionChoice, Kind::Choice, "Direction", "", 8, kEdit, 10),
    shortCaption(Role::MaterialCaption, "MaterialCaption", caption::kMaterial, 9),
    wideChoice(Role::MaterialChoice, "Material", 9, 11),
    inputCaption(Role::ShearModulusCaption, "ShearModulusCaption", caption::kShearModulus, 10),
    input(Role::ShearModulusEdit, Kind::Edit, "ShearModulus", "", 10, kEdit, 12),
    inputCaption(Role::ClearanceCaption, "ClearanceCaption", caption::kClearance, 11),
    input(Role::ClearanceEdit, Kind::Edit, "Clearance", "", 11, kEdit, 13),
    {Role::FiguresFrame, Kind::Frame, "Figures", caption::kSpringFigures, 4830, 60, 3690, 4740, -1},
    figureCaption(Role::TotalCoilsCaption, "TotalCoilsCaption", caption::kTotalCoilsFigure, 0),
    figureValue(Role::TotalCoilsValue, "TotalCoils", 0),
    figureCaption(Role::ActiveCoilsFigureCaption, "ActiveCoilsFigureCaption", caption::kActiveCoilsFigure, 1),
    figureValue(Role::ActiveCoilsFigureValue, "ActiveCoilsFigure", 1),
    figureCaption(Role::FreeLengthCaption, "FreeLengthCaption", caption::kFreeLengthFigure, 2),
    figureValue(Role::FreeLengthValue, "FreeLength", 2),
    figureCaption(Role::SolidHeightCaption, "SolidHeightCaption", caption::kSolidHeightFigure, 3),
    figureValue(Role::SolidHeightValue, "SolidHeight", 3),
    figureCaption(Role::SpringRateCaption, "SpringRateCaption", caption::kSpringRateFigure, 4),
    figureValue(Role::SpringRateValue, "SpringRate", 4),
    figureCaption(Role::SpringIndexCaption, "SpringIndexCaption", caption::kSpringIndexFigure, 5),
    figureValue(Role::SpringIndexValue, "SpringIndex", 5),
    figureCaption(Role::WahlFactorCaption, "WahlFactorCaption", caption::kWahlFactorFigure, 6),
    figureValue(Role::WahlFactorValue, "WahlFactor", 6),
    figureCaption(Role::SolidLoadCaption, "SolidLoadCaption", caption::kSolidLoadFigure, 7),
    figureValue(Role::SolidLoadValue, "SolidLoad", 7),
    figureCaption(Role::SolidStressCaption, "SolidStressCaption", caption::kSolidStressFigure, 8),
    figureValue(Role::SolidStressValue, "SolidStress", 8),
    figureCaption(Role::OuterDiameterCaption, "OuterDiameterCaption", caption::kOuterDiameterFigure, 9),
    figureValue(Role::OuterDiameterValue, "OuterDiameter", 9),
    figureCaption(Role::InnerDiameterCaption, "InnerDiameterCaption", caption::kInnerDiameterFigure, 10),
    figureValue(Role::InnerDiameterValue, "InnerDiameter", 10),
    figureCaption(Role::WireLengthCaption, "WireLengthCaption", caption::kWireLengthFigure, 11),
    figureValue(Role::WireLengthValue, "WireLength", 11),
    figureCaption(Role::MassCaption, "MassCaption", caption::kMassFigure, 12),
    figureValue(Role::MassValue, "Mass", 12),
    {Role::Notes, Kind::Notes, "Notes", "", 120, 5280, 4680, 2760, -1},
    {Role::ConvertButton, Kind::Button, "SpringConvert", caption::kConvert, 4920, 8160, 1215, 495, 24},
    {Role::PreviewButton, Kind::Button, "SpringPreview", caption::kSpringPreview, 6360, 8160, 1215, 495, 25},
    {Role::CloseButton, Kind::Button, "SpringClose", caption::kClose, 7800, 8160, 1215, 495, 26},
    checkCaption(Role::DesignMethodCaption, "DesignMethodCaption", caption::kDesignMethod, 0),
    checkInput(Role::DesignMethodChoice, Kind::Choice, "DesignMethod", 0, 14),
    checkCaption(Role::Height1Caption, "Height1Caption", caption::kHeight1, 1),
    checkInput(Role::Height1Edit, Kind::Edit, "Height1", 1, 15),
    checkCaption(Role::Load1Caption, "Load1Caption", caption::kLoad1, 2),
    checkInput(Role::Load1Edit, Kind::Edit, "Load1", 2, 16),
    checkCaption(Role::Height2Caption, "Height2Caption", caption::kHeight2, 3),
    checkInput(Role::Height2Edit, Kind::Edit, "Height2", 3, 17),
    checkCaption(Role::Load2Caption, "Load2Caption", caption::kLoad2, 4),
    checkInput(Role::Load2Edit, Kind::Edit, "Load2", 4, 18),
    checkCaption(Role::SeatingCaption, "SeatingCaption", caption::kSeating, 5),
    checkInput(Role::SeatingChoice, Kind::Choice, "Seating", 5, 19),
    checkCaption(Role::TensileStrengthCaption, "TensileStrengthCaption", caption::kTensileStrength, 6),
    checkInput(Role::TensileStrengthEdit, Kind::Edit, "TensileStrength", 6, 20),
    checkCaption(Role::YoungsModulusCaption, "YoungsModulusCaption", caption::kYoungsModulus, 7),
    checkInput(Role::YoungsModulusEdit, Kind::Edit, "YoungsModulus", 7, 21),
    checkCaption(Role::GradeCaption, "GradeCaption", caption::kGrade, 8),
    checkInput(Role::GradeChoice, Kind::Choice, "Grade", 8, 22),
    // What Convert writes, beside it.
    {Role::OutputCaption, Kind::Label, "OutputCaption", caption::kOutput, 1800, 8280, 600, 255, -1},
    {Role::OutputChoice, Kind::Choice, "Output", "", 2460, 8250, 2280, 315, 23},
    {Role::CheckFiguresCaption, Kind::Label, "CheckFiguresCaption", caption::kCheckFigures, 8640, 4020, 3120, 255, -1},
    {Role::CheckFigures, Kind::FigureList, "CheckFigures", "", 8640, 4320, 3120, 3720, -1},
    {Role::LoadDiagram, Kind::Diagram, "LoadDiagram", "", 4830, 4920, 3690, 3120, -1},
    {Role::CopyButton, Kind::Button, "SpringCopy", caption::kCopyFigures, 9240, 8160, 1215, 495, 27},
    {Role::DestinationCaption, Kind::Label, "DestinationCaption", caption::kDestination, 120, 8760, 1200, 255, -1},
    {Role::DestinationValue, Kind::Figure, "Destination", "", 1320, 8760, 10440, 255, -1},
    // The profile: a fourth column, right of the checks, its buttons in the row of Convert.
    {Role::ProfileCaption, Kind::Label, "ProfileCaption", caption::kProfile, kProfileLeft, 180, 1680, 255, -1},
    {Role::ProfileTable, Kind::Table, "Profile", "", kProfileLeft, 480, kProfileWidth, 7560, 28},
    {Role::ProfileAddButton, Kind::Button, "ProfileAdd", caption::kAddProfileRow, kProfileLeft, 8160, 1500, 495, 29},
    {Role::ProfileRemoveButton, Kind::Button, "ProfileRemove", caption::kRemoveProfileRow,
        kProfileLeft + kProfileWidth - 1500, 8160, 1500, 495, 30},
}};

// The captions and widths of the profile table's three columns, in column order.
const std::array<ProfileColumnDescription, kProfileColumnCount> kProfileColumns = {{
    {ProfileColumn::Coils, caption::kProfileCoils, 720},
    {ProfileColumn::Pitch, caption::kProfilePitch, 840},
    {ProfileColumn::Diameter, caption::kProfileDiameter, 840},
}};

const SpringControl& springControl(SpringControlRole role)
{
    // Works because kSpringControls lists its entries in the order of SpringControlRole.
    return kSpringControls[static_cast<std::size_t>(role)];
}

std::vector<const SpringControl*> springControlsInTabOrder()
{
    std::vector<const SpringControl*> order;
    for (const SpringControl& control : kSpringControls) {
        // Labels, figures, the frame, the notes, the diagram and the check list have a tab index
        // of −1 and are left out.
        if (control.tabIndex >= 0)
            order.push_back(&control);
    }
    std::sort(order.begin(), order.end(),
        [](const SpringControl* a, const SpringControl* b) { return a->tabIndex < b->tabIndex; });
    return order;
}

namespace {

// A choice index is an index into this array, so this is also the order of the end-type list.
constexpr std::array kEndTypes = {EndType::Closed, EndType::ClosedGround, EndType::Open, EndType::OpenGround};

// The seatings as the choice lists them, the default (both ends on flat seats) first.
constexpr std::pair<Seating, std::string_view> kSeatings[] = {
    {Seating::FixedFixed, "両端固定"},
    {Seating::FixedPinned, "固定–支持"},
    {Seating::PinnedPinned, "両端支持"},
    {Seating::FixedFree, "固定–自由"},
};
// Grade choice 0 means no grade; choice n > 0 means the grade kGrades[n − 1].
constexpr std::string_view kGrades = "123";

bool designedFromLoads(const SpringEntry& entry)
{
    // Index 1 is the second item of the design-method list (from loads); index 0 and any other
    // index mean from the shape.
    return entry.choice(Role::DesignMethodChoice) == 1;
}

} // namespace

std::vector<std::string> springChoices(SpringControlRole choice)
{
    std::vector<std::string> items;
    // A role that is not a choice gets an empty list.
    switch (choice) {
    case Role::EndTypeChoice:
        for (const EndType type : kEndTypes)
            items.emplace_back(endTypeCaption(type));
        break;
    case Role::DiameterKindChoice:
        items = {std::string(caption::kMeanDiameter), std::string(caption::kOuterDiameter)};
        break;
    case Role::LengthKindChoice:
        items = {std::string(caption::kActivePitch), std::string(caption::kFreeLength)};
        break;
    case Role::DirectionChoice:
        items = {std::string(caption::kRightHandedChoice), std::string(caption::kLeftHandedChoice)};
        break;
    case Role::MaterialChoice:
        for (const SpringMaterial& material : springMaterials())
            items.push_back(std::string(material.name) + "（" + std::string(material.caption) + "）");
        break;
    case Role::DesignMethodChoice:
        items = {std::string(caption::kFromShape), std::string(caption::kFromLoads)};
        break;
    case Role::SeatingChoice:
        for (const auto& [seating, caption] : kSeatings)
            items.emplace_back(caption);
        break;
    case Role::GradeChoice:
        // No grade comes first, so each grade's item index is one more than its place in kGrades.
        items.emplace_back(caption::kNoGrade);
        for (const char grade : kGrades)
            items.push_back(std::string(1, grade) + std::string(caption::kGradeSuffix));
        break;
    case Role::OutputChoice:
        for (const SpringOutput& output : kSpringOutputs)
            items.emplace_back(output.caption);
        break;
    default:
        break;
    }
    return items;
}

int springChoiceDefault(SpringControlRole choice)
{
    switch (choice) {
    case Role::EndTypeChoice:
        // The usual compression spring: closed ends, ground flat.
        return static_cast<int>(
            std::find(kEndTypes.begin(), kEndTypes.end(), EndType::ClosedGround) - kEndTypes.begin());
    case Role::MaterialChoice: {
        const auto materials = springMaterials();
        const SpringMaterial* material = findSpringMaterial(kDefaultSpringMaterial);
        // The default material's position within springMaterials(), found by pointer difference,
        // which is the position of its item in the list springChoices builds.
        return static_cast<int>(material - materials.data());
    }
    default:
        return 0;
    }
}

SpringEntry SpringEntry::initial()
{
    SpringEntry entry;
    for (const SpringControl& control : kSpringControls) {
        const auto at = static_cast<std::size_t>(control.role);
        // Edits start with the text in the table ("1" dead coils, "90" transition, "0" diameter
        // increment, otherwise empty). Choices start at their default, including Direction, which
        // is built with input(). Other kinds are left untouched.
        if (control.kind == Kind::Edit)
            entry.texts[at] = std::string(control.text);
        else if (control.kind == Kind::Choice)
            entry.choices[at] = springChoiceDefault(control.role);
    }
    return entry;
}

namespace {

// A cell as the profile's text holds it: without the blanks around it, and with any
// character that would part it from its row's other cells (a colon, a blank, a
// semicolon) made one the reading refuses, so that a cell is never read as two.
std::string profileCell(std::string_view typed)
{
    // The text is folded, then trimmed, and each remaining separator becomes '#', which the
    // reading refuses. For example, "1 2" becomes "1#2", so it is read as one bad cell and not two
    // numbers.
    std::string cell(trimBlanks(foldFullWidth(typed)));
    for (char& c : cell) {
        if (c == ':' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
            c = '#';
    }
    return cell;
}

bool blankRow(const ProfileTableRow& row)
{
    // A row is blank only when all three of its cells are blank fields.
    return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return isBlankField(cell); });
}

} // namespace

std::string profileTableText(const std::vector<ProfileTableRow>& rows)
{
    std::string text;
    for (const ProfileTableRow& row : rows) {
        // Blank rows are left out entirely. Rows are parted by a blank and cells by colons: rows
        // {3, 5, 20}, {blank}, {2, blank, 18} give "3:5:20 2::18".
        if (blankRow(row))
            continue;
        if (!text.empty())
            text += ' ';
        // A blank cell leaves its place empty: "3::20" is no three numbers.
        text.append(profileCell(row[0]))
            .append(":")
            .append(profileCell(row[1]))
            .append(":")
            .append(profileCell(row[2]));
    }
    return text;
}

bool profileGiven(const SpringEntry& entry)
{
    // No rows at all, or only blank rows, mean no profile.
    return !std::all_of(entry.profileRows.begin(), entry.profileRows.end(), blankRow);
}

std::string profileTableMessage(std::string_view message, const std::vector<ProfileTableRow>& rows)
{
    // Every message of a profile's row names it as "…N行目…".
    static constexpr std::string_view kProfileWord = "プロファイル";
    static constexpr std::string_view kRowWord = "行目";
    // Only messages that start with the profile word and contain the row word are changed; the
    // digits just before the first row word give the row.
    const std::size_t rowWord = message.find(kRowWord);
    if (!message.starts_with(kProfileWord) || rowWord == std::string_view::npos)
        return std::string(message);
    std::size_t digits = rowWord;
    while (digits > 0 && message[digits - 1] >= '0' && message[digits - 1] <= '9')
        --digits;
    // No digits, or more than six, leave the message unchanged; six digits cannot overflow the sum
    // below.
    if (digits == rowWord || rowWord - digits > 6)
        return std::string(message);
    std::size_t written = 0;
    for (const char c : message.substr(digits, rowWord - digits))
        written = written * 10 + static_cast<std::size_t>(c - '0');
    // The n-th row written is the n-th row of the table that is not blank.
    std::size_t seen = 0;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        // The count skips blank rows because profileTableText leaves them out. For table rows
        // [filled, blank, filled], "2行目" becomes "3行目". A row number of 0, or one past the filled
        // rows, leaves the message unchanged.
        if (blankRow(rows[at]) || ++seen != written)
            continue;
        return std::string(message.substr(0, digits)) + std::to_string(at + 1) + std::string(message.substr(rowWord));
    }
    return std::string(message);
}

bool springInputUsed(const SpringEntry& entry, SpringControlRole role)
{
    switch (role) {
    case Role::ActiveCoilsCaption:
    case Role::ActiveCoilsEdit:
    case Role::DiameterIncrementCaption:
    case Role::DiameterIncrementEdit:
        // The rows say the coils and how the diameter changes.
        return !profileGiven(entry);
    case Role::ProfileRemoveButton:
        return !entry.profileRows.empty();
    case Role::DeadCoilsCaption:
    case Role::DeadCoilsEdit:
    case Role::TransitionCaption:
    case Role::TransitionEdit: {
        // An index outside the list counts as the first end type (Closed). Dead coils and
        // transition count only for the two closed end types.
        const int index = entry.choice(Role::EndTypeChoice);
        const EndType type = index >= 0 && static_cast<std::size_t>(index) < kEndTypes.size()
            ? kEndTypes[static_cast<std::size_t>(index)]
            : kEndTypes.front();
        return type == EndType::Closed || type == EndType::ClosedGround;
    }
    default:
        return true;
    }
}

bool springInputShown(const SpringEntry& entry, SpringControlRole role)
{
    switch (role) {
    case Role::ActiveCoilsCaption:
    case Role::ActiveCoilsEdit:
    case Role::LengthKindChoice:
    case Role::LengthEdit:
        // Designed from loads, the coils and the length are hidden and the two loads are shown; by
        // shape, the reverse.
        return !designedFromLoads(entry);
    case Role::Load1Caption:
    case Role::Load1Edit:
    case Role::Load2Caption:
    case Role::Load2Edit:
        return designedFromLoads(entry);
    default:
        return true;
    }
}

ConvertRequest springRequest(const SpringEntry& entry, std::string directory, std::string fileName)
{
    // An index outside a list (none selected) reads as its first item.
    const auto pick = [&](Role role, std::size_t count) {
        const int index = entry.choice(role);
        // For example, index −1, or 5 in a list of 2, gives 0.
        return index >= 0 && static_cast<std::size_t>(index) < count ? static_cast<std::size_t>(index) : 0;
    };
    ConvertRequest request;
    request.directory = std::move(directory);
    request.fileName = std::move(fileName);
    // Active coils are read only when they are both shown (by shape) and used (no profile).
    if (springInputShown(entry, Role::ActiveCoilsEdit) && springInputUsed(entry, Role::ActiveCoilsEdit))
        request.turns = entry.text(Role::ActiveCoilsEdit);
    if (springInputUsed(entry, Role::DiameterIncrementEdit))
        request.diameterIncrement = entry.text(Role::DiameterIncrementEdit);
    request.profile = profileTableText(entry.profileRows);
    // Direction item 0 is right-handed, and any other index is left-handed.
    request.direction = pick(Role::DirectionChoice, 2) == 0 ? WindingDirection::Right : WindingDirection::Left;
    SpringFields& spring = request.spring;
    spring.endType = endTypeName(kEndTypes[pick(Role::EndTypeChoice, kEndTypes.size())]);
    spring.wire = entry.text(Role::WireEdit);
    // Kind 0 sends the text as the helix's diameter (the mean diameter); kind 1 sends it as the
    // spring's outer diameter.
    if (pick(Role::DiameterKindChoice, 2) == 0)
        request.diameter = entry.text(Role::DiameterEdit);
    else
        spring.outerDiameter = entry.text(Role::DiameterEdit);
    // Designed from its loads, the coils and the pitch are solved, not read.
    if (springInputShown(entry, Role::LengthEdit)) {
        // Kind 0 reads the text as the pitch and kind 1 as the free length.
        if (pick(Role::LengthKindChoice, 2) == 0)
            request.pitch = entry.text(Role::LengthEdit);
        else
            spring.freeLength = entry.text(Role::LengthEdit);
    }
    // Fields that say nothing for these ends keep their defaults, whatever they hold.
    if (springInputUsed(entry, Role::DeadCoilsEdit))
        spring.deadCoils = entry.text(Role::DeadCoilsEdit);
    if (springInputUsed(entry, Role::TransitionEdit))
        spring.transition = entry.text(Role::TransitionEdit);
    const auto materials = springMaterials();
    spring.material = materials[pick(Role::MaterialChoice, materials.size())].name;
    spring.shearModulus = entry.text(Role::ShearModulusEdit);
    spring.clearance = entry.text(Role::ClearanceEdit);
    // The heights are always sent; the loads only when the spring is designed from loads.
    spring.height1 = entry.text(Role::Height1Edit);
    spring.height2 = entry.text(Role::Height2Edit);
    if (springInputShown(entry, Role::Load1Edit)) {
        spring.load1 = entry.text(Role::Load1Edit);
        spring.load2 = entry.text(Role::Load2Edit);
    }
    spring.tensileStrength = entry.text(Role::TensileStrengthEdit);
    spring.youngsModulus = entry.text(Role::YoungsModulusEdit);
    // The default seating and no grade are what a run without them does: nothing is asked.
    if (const std::size_t seating = pick(Role::SeatingChoice, std::size(kSeatings)); seating != 0)
        spring.seating = seatingName(kSeatings[seating].first);
    if (const std::size_t grade = pick(Role::GradeChoice, kGrades.size() + 1); grade != 0)
        spring.grade = std::string(1, kGrades[grade - 1]);
    // The output kind comes from kSpringOutputs at the chosen index, the order of the output list.
    request.drawing = kSpringOutputs[pick(Role::OutputChoice, kSpringOutputs.size())].kind;
    return request;
}

ConvertRequest springRequest(const SpringEntry& entry, const ConvertRequest& formRequest)
{
    // The entry gives every spring field; the main form's request gives the folder, file name and
    // template.
    ConvertRequest request = springRequest(entry, formRequest.directory, formRequest.fileName);
    request.templatePath = formRequest.templatePath;
    request.templateName = formRequest.templateName;
    return request;
}

SpringSummary springSummary(const ConvertRequest& request)
{
    SpringSummary summary;
    const ParameterReading reading = readParameters(request);
    // A refusal leaves accepted false and the figures empty; the notes carry the refusal as the
    // spring window words it.
    if (!reading.accepted() || !reading.spring) {
        summary.notes = springMessage(reading.refusal);
        return summary;
    }
    summary.accepted = true;
    const SpringFigures f = springFigures(*reading.spring);
    // This order must follow the figure rows 0 to 12 of kSpringControls (total coils to mass); the
    // static_assert checks only the count.
    const double values[] = {f.totalCoils, f.activeCoils, f.freeLength, f.solidHeight, f.springRate, f.springIndex,
        f.wahlFactor, f.solidLoad, f.solidStress, f.outerDiameter, f.innerDiameter, f.wireLength, f.mass};
    static_assert(std::size(values) == std::tuple_size_v<decltype(summary.figures)>);
    for (std::size_t n = 0; n < summary.figures.size(); ++n)
        summary.figures[n] = figureText(values[n]);
    // Notes are the warnings, one a line with their prefix, then the conical-rate note when the
    // spring is conical.
    for (const std::string& warning : reading.warnings) {
        if (!summary.notes.empty())
            summary.notes += '\n';
        summary.notes.append(caption::kWarningPrefix).append(warning);
    }
    if (f.conical) {
        if (!summary.notes.empty())
            summary.notes += '\n';
        summary.notes += caption::kConicalRateNote;
    }
    std::vector<DrawingFigure> checks;
    appendCheckFigures(*reading.spring, checks);
    for (const DrawingFigure& figure : checks) {
        if (!summary.checkFigures.empty())
            summary.checkFigures += '\n';
        // One line for each check figure, "caption: value", with unknown keys shown as they are.
        summary.checkFigures.append(checkFigureCaption(figure.key)).append(": ").append(figureText(figure.value));
    }
    summary.diagram = loadDiagram(*reading.spring);
    return summary;
}

SpringSummary springSummary(const ConvertRequest& request, const SpringEntry& entry)
{
    SpringSummary summary = springSummary(request);
    // Only refused notes are renumbered to table rows; accepted notes are left as they are.
    if (!summary.accepted)
        summary.notes = profileTableMessage(summary.notes, entry.profileRows);
    return summary;
}

std::string springDestination(const ConvertRequest& request)
{
    const std::string path = outputPath(request.directory, request.fileName);
    // An empty path makes the destination read as the missing-file-name message.
    return path.empty() ? std::string(messages::kFileNameMissing) : path;
}

std::string springMessage(std::string_view message)
{
    // The spring window's diameter field is the mean diameter; the refusals that name the
    // plain helix's diameter field name it as the window does.
    const std::string diameter(field_caption::kDiameter);
    const std::string meanDiameter(caption::kMeanDiameterWords);
    // Only these two messages are reworded; every other message passes through as it is.
    if (message == messages::kDiameterMissing)
        return meanDiameter + "を入力してください。";
    if (message == messages::valueTooLarge(diameter))
        return messages::valueTooLarge(meanDiameter);
    return std::string(message);
}

std::string springMessage(std::string_view message, const SpringEntry& entry)
{
    return profileTableMessage(springMessage(message), entry.profileRows);
}

SpringEntry switchedKind(const SpringEntry& entry, SpringControlRole choice, int index)
{
    const bool diameter = choice == Role::DiameterKindChoice;
    // Only the diameter and length kind choices convert a field; any other role returns the entry
    // unchanged.
    if (!diameter && choice != Role::LengthKindChoice)
        return entry;
    SpringEntry switched = entry;
    switched.choice(choice) = index;
    if (entry.choice(choice) == index)
        return switched;
    std::string& field = switched.text(diameter ? Role::DiameterEdit : Role::LengthEdit);
    // Choosing the same kind, or a blank field, changes nothing but the index. Otherwise the field
    // is cleared and refilled only where a value can be worked out.
    if (isBlankField(field))
        return switched;
    field.clear();
    // The request is built from `entry`, with its old kind, so the typed text is read as the kind
    // being left.
    const ParameterReading reading = readParameters(springRequest(entry, "", ""));
    if (diameter) {
        // D and the outer diameter differ by d alone: the rest of the spring need not be whole.
        const ReadField wire = readField("", entry.text(Role::WireEdit));
        const ReadField typed = readField("", entry.text(Role::DiameterEdit));
        const double d = reading.spring ? reading.spring->wireDiameter : wire.number.value;
        if (reading.accepted() && reading.spring)
            field = figureText(index == 0 ? reading.spring->meanDiameter : reading.spring->meanDiameter + d);
        else if (!wire.blank && wire.number.numeral && wire.number.fits && d > 0 && typed.number.numeral
            && typed.number.fits && typed.number.value > 0) {
            // With the spring refused, only the wire and typed diameter are used. For example,
            // wire 2 and mean 20 switched to outer give 22; outer 22 switched to mean gives 20. A
            // result of zero or less leaves the field empty.
            const double value = index == 0 ? typed.number.value - d : typed.number.value + d;
            if (value > 0)
                field = figureText(value);
        }
        return switched;
    }
    if (reading.accepted() && reading.spring)
        field = figureText(index == 0 ? reading.spring->activePitch : reading.spring->freeLength);
    return switched;
}

std::string figuresToCopy(const ConvertRequest& request)
{
    return figureLines(requestFigures(request));
}

std::string_view checkFigureCaption(std::string_view key)
{
    static constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
        {"height_1", "指定高さ1 H1 (mm)"},
        {"load_1", "荷重1 F1 (N)"},
        {"deflection_1", "たわみ1 (mm)"},
        {"stress_1", "応力1 τ1 (N/mm²)"},
        {"height_2", "指定高さ2 H2 (mm)"},
        {"load_2", "荷重2 F2 (N)"},
        {"deflection_2", "たわみ2 (mm)"},
        {"stress_2", "応力2 τ2 (N/mm²)"},
        {"tensile_strength", "引張強さ σB (N/mm²)"},
        {"stress_ratio_1", "応力1/σB (%)"},
        {"stress_ratio_2", "応力2/σB (%)"},
        {"solid_stress_ratio", "密着時の応力/σB (%)"},
        {"youngs_modulus", "縦弾性係数 E (N/mm²)"},
        {"critical_deflection", "座屈たわみ (mm)"},
        {"natural_frequency", "固有振動数 (Hz)"},
        {"solid_outer_diameter", "密着時の外径 (mm)"},
        {"tolerance_free_length", "自由長の許容差 ± (mm)"},
        {"tolerance_load_1", "荷重1の許容差 ± (N)"},
        {"tolerance_load_2", "荷重2の許容差 ± (N)"},
        {"tolerance_spring_rate", "ばね定数の許容差 ± (N/mm)"},
        {"tolerance_outer_diameter", "外径の許容差 ± (mm)"},
    };
    // A linear search of the table; a key not in it is shown as the key itself.
    for (const auto& [name, text] : kCaptions) {
        if (name == key)
            return text;
    }
    return key;
}

} // namespace quelix::form

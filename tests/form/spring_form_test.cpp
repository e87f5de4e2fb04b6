/*
 * Tests the spring form's logic without opening a window: the static control table (placement, tab
 * order, choice lists), the conversion of a SpringEntry of typed texts and choice indices into a
 * ConvertRequest, and the summaries, messages, copy text, profile table and load diagram built
 * from that request. Most tests build an entry with a helper, change a few fields through
 * entry.text(role) or entry.choice(role), and pass it through springRequest. They then compare
 * springSummary, figuresToCopy or readParameters against hand-computed numbers or against the
 * library's output for an equivalent request. switchedKind returns a new entry, so a test can
 * compare the entry before and after a switch. Layout checks work in twips over kSpringControls,
 * using the local inside and overlap helpers.
 */
#include "conversion/drawing_figures.h"
#include "conversion/messages.h"
#include "conversion/output_path.h"
#include "conversion/parameter_reading.h"
#include "conversion/spring_profile.h"
#include "form/captions.h"
#include "form/form_table.h"
#include "form/load_diagram.h"
#include "form/preview_layout.h"
#include "form/spring_form.h"
#include "form/spring_outputs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quelix::form {
namespace {

using Role = SpringControlRole;

// True when inner lies wholly within outer, edges included. For example, a control at left 100,
// width 50 fits an outer box at left 0, width 200, because 150 <= 200.
bool inside(const SpringControl& inner, const SpringControl& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width
        && inner.top + inner.height <= outer.top + outer.height;
}

// Treats rectangles as half-open, so boxes that only share an edge do not overlap. For a.left 0,
// width 10 and b.left 10: 0 < 20 holds, but 10 < 10 fails, so the result is false.
bool overlap(const SpringControl& a, const SpringControl& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

TEST(SpringFormTable, NamesEachRoleOnceAndPlacesNoControlOverAnother)
{
    // A control spanning the whole form, from 0,0 to the form's size in twips. Only its four
    // extents matter to inside(); the other fields are left empty or zero.
    const SpringControl form{{}, {}, {}, {}, 0, 0, kSpringFormWidthTwips, kSpringFormHeightTwips, 0};
    // The figures frame is meant to enclose other controls, so it is left out of the pairwise
    // overlap check below.
    const SpringControl& frame = springControl(Role::FiguresFrame);
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < kSpringControlCount; ++i) {
        const SpringControl& control = kSpringControls[i];
        SCOPED_TRACE(control.objectName);
        // Requires the table to be laid out in role order, with entry i holding the role whose
        // value is i. Adding a control out of enum order fails here.
        EXPECT_EQ(static_cast<std::size_t>(control.role), i);
        // insert().second is false for a name already seen, which catches duplicate object names.
        EXPECT_TRUE(names.insert(control.objectName).second);
        EXPECT_TRUE(inside(control, form));
        // Starts at i + 1, so each unordered pair is checked once.
        for (std::size_t j = i + 1; j < kSpringControlCount; ++j) {
            const SpringControl& other = kSpringControls[j];
            if (&control != &frame && &other != &frame) {
                EXPECT_FALSE(overlap(control, other)) << other.objectName;
            }
        }
        // Each figure, its caption and its value, sits in the frame, and nothing else does.
        if (&control != &frame) {
            // Relies on enum order: the roles strictly between FiguresFrame and Notes must lie
            // inside the frame, and every other role must lie outside it. A new role declared in
            // that range must therefore also be placed inside the frame.
            EXPECT_EQ(control.role > Role::FiguresFrame && control.role < Role::Notes, inside(control, frame));
        }
    }
}

TEST(SpringFormTable, TabsThroughTheInputsInTheirOrderThenTheButtons)
{
    // Collects roles in the order springControlsInTabOrder yields them. Each control's tabIndex
    // must equal its position, so the indices run 0, 1, 2 and so on with no gaps or repeats.
    std::vector<Role> order;
    for (const SpringControl* control : springControlsInTabOrder()) {
        EXPECT_EQ(control->tabIndex, static_cast<int>(order.size())) << control->objectName;
        order.push_back(control->role);
    }
    // The input fields come first, then Convert, Preview, Close and Copy, and the profile table
    // with its two buttons comes last.
    const std::vector<Role> expected = {Role::EndTypeChoice, Role::WireEdit, Role::DiameterKindChoice,
        Role::DiameterEdit, Role::ActiveCoilsEdit, Role::LengthKindChoice, Role::LengthEdit, Role::DeadCoilsEdit,
        Role::TransitionEdit, Role::DiameterIncrementEdit, Role::DirectionChoice, Role::MaterialChoice,
        Role::ShearModulusEdit, Role::ClearanceEdit, Role::DesignMethodChoice, Role::Height1Edit, Role::Load1Edit,
        Role::Height2Edit, Role::Load2Edit, Role::SeatingChoice, Role::TensileStrengthEdit, Role::YoungsModulusEdit,
        Role::GradeChoice, Role::OutputChoice, Role::ConvertButton, Role::PreviewButton, Role::CloseButton,
        Role::CopyButton, Role::ProfileTable, Role::ProfileAddButton, Role::ProfileRemoveButton};
    EXPECT_EQ(order, expected);
}

TEST(SpringFormTable, EachChoiceOffersItsItemsAndStartsOnTheUsualOne)
{
    // Checks only choice controls; edits, figures and buttons are skipped.
    for (const SpringControl& control : kSpringControls) {
        if (control.kind != SpringControlKind::Choice)
            continue;
        SCOPED_TRACE(control.objectName);
        const std::vector<std::string> items = springChoices(control.role);
        ASSERT_FALSE(items.empty());
        // The default index must point at an existing item, or the form would start with nothing
        // selected.
        EXPECT_LT(springChoiceDefault(control.role), static_cast<int>(items.size()));
    }
    // The remaining checks read the entry's starting state, not the table's default indices, so
    // they also cover how SpringEntry::initial fills itself.
    const SpringEntry entry = SpringEntry::initial();
    const auto selected
        = [&](Role choice) { return springChoices(choice).at(static_cast<std::size_t>(entry.choice(choice))); };
    EXPECT_EQ(selected(Role::EndTypeChoice), "クローズドエンド（研削あり）");
    EXPECT_EQ(selected(Role::MaterialChoice), "SWP-B（ピアノ線B種）");
    EXPECT_EQ(selected(Role::DiameterKindChoice), caption::kMeanDiameter);
    EXPECT_EQ(selected(Role::LengthKindChoice), caption::kActivePitch);
    EXPECT_EQ(selected(Role::DirectionChoice), caption::kRightHandedChoice);
    EXPECT_EQ(entry.text(Role::DeadCoilsEdit), "1");
    EXPECT_EQ(entry.text(Role::TransitionEdit), "90");
    EXPECT_EQ(entry.text(Role::DiameterIncrementEdit), "0");
    EXPECT_EQ(selected(Role::DesignMethodChoice), caption::kFromShape);
    EXPECT_EQ(springChoices(Role::DesignMethodChoice), (std::vector<std::string>{"形状から", "荷重から"}));
    EXPECT_EQ(springChoices(Role::SeatingChoice).size(), 4U);
    EXPECT_EQ(springChoices(Role::GradeChoice), (std::vector<std::string>{"なし", "1級", "2級", "3級"}));
    EXPECT_EQ(selected(Role::GradeChoice), "なし");
    EXPECT_EQ(springChoices(Role::OutputChoice),
        (std::vector<std::string>{"中心線", "線材モデル（DXF）", "線材モデル（STL）", "ばね図（JIS）"}));
    EXPECT_EQ(selected(Role::OutputChoice), "中心線"); // the classic drawing
}

// The README's worked example as the window's user types it: d 2, D 20, Na 8, p 6.
SpringEntry workedExample()
{
    // The length and diameter kinds keep their initial choices, so "20" is read as the mean
    // diameter and "6" as the pitch.
    SpringEntry entry = SpringEntry::initial();
    entry.text(Role::WireEdit) = "2";
    entry.text(Role::DiameterEdit) = "20";
    entry.text(Role::ActiveCoilsEdit) = "8";
    entry.text(Role::LengthEdit) = "6";
    return entry;
}

TEST(SpringRequest, SaysWhatTheChoicesMeanAndTakesTheFormsFolderAndName)
{
    // The starting choices route the diameter field to request.diameter and the length field to
    // request.pitch, while the folder and file name pass through unchanged.
    const ConvertRequest byPitch = springRequest(workedExample(), "/drawings", "spring.dxf");
    EXPECT_EQ(byPitch.directory, "/drawings");
    EXPECT_EQ(byPitch.fileName, "spring.dxf");
    EXPECT_EQ(byPitch.spring.endType, "closed-ground");
    EXPECT_EQ(byPitch.diameter, "20");
    EXPECT_EQ(byPitch.pitch, "6");
    EXPECT_EQ(byPitch.turns, "8");
    EXPECT_EQ(byPitch.spring.material, "SWP-B");
    EXPECT_EQ(byPitch.direction, WindingDirection::Right);
    // An untouched clearance field is passed on as an empty string, not as a number.
    EXPECT_EQ(byPitch.spring.clearance, "") << "empty: the library's default";

    // The outer diameter 22 and the free length 52 name the same spring.
    SpringEntry entry = workedExample();
    // Index 1 of each kind choice makes the fields read as the outer diameter and the free length.
    // Index 1 of the direction gives a left-hand winding, and end type 0 is "closed", not the
    // initial "closed-ground".
    entry.choice(Role::DiameterKindChoice) = 1;
    entry.text(Role::DiameterEdit) = "22";
    entry.choice(Role::LengthKindChoice) = 1;
    entry.text(Role::LengthEdit) = "52";
    entry.choice(Role::DirectionChoice) = 1;
    entry.choice(Role::EndTypeChoice) = 0;
    entry.text(Role::ClearanceEdit) = "0.01";
    const ConvertRequest byOuter = springRequest(entry, "", "");
    EXPECT_EQ(byOuter.spring.clearance, "0.01");
    // When the outer diameter is chosen, the mean-diameter slot stays empty and the text goes to
    // spring.outerDiameter instead. The pitch and the free length follow the same pattern.
    EXPECT_EQ(byOuter.diameter, "");
    EXPECT_EQ(byOuter.spring.outerDiameter, "22");
    EXPECT_EQ(byOuter.pitch, "");
    EXPECT_EQ(byOuter.spring.freeLength, "52");
    EXPECT_EQ(byOuter.direction, WindingDirection::Left);
    EXPECT_EQ(byOuter.spring.endType, "closed");
    // readParameters solves for the missing values: D = 22 − 2 = 20, and with plain closed ends p
    // = (52 − 6) / 8 = 5.75.
    const ParameterReading reading = readParameters(byOuter);
    ASSERT_TRUE(reading.accepted()) << reading.refusal;
    EXPECT_DOUBLE_EQ(reading.spring->meanDiameter, 20);
    EXPECT_DOUBLE_EQ(reading.spring->activePitch, (52.0 - 3 * 2) / 8); // closed: L0 = p·Na + (2·ne + 1)·d
    EXPECT_DOUBLE_EQ(reading.spring->clearance, 0.01);
}

TEST(SpringSummary, ShowsTheFiguresComputedByHandWithTheWarningsBelow)
{
    // k = 78500·16 / (8·8·20³) = 2.453125, c = 10, κ = 39/36 + 0.0615, F = k·(52 − 20) = 78.5, τ = κ·8·F·D / (π·d³) =
    // κ·1570 / π.
    const SpringSummary summary = springSummary(springRequest(workedExample(), "", ""));
    // On refusal, the notes carry the reason, which the streamed message shows.
    ASSERT_TRUE(summary.accepted) << summary.notes;
    // Positions 0–10 of figures are, in order: total coils (8 active + 2 dead = 10), active coils,
    // free length, solid height (10 coils × d 2 = 20), rate, index, stress factor, load, stress,
    // outer diameter and inner diameter.
    const std::vector<std::string> expected
        = {"10", "8", "52", "20", "2.453125", "10", "1.144833333", "78.5", "572.1264758", "22", "18"};
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(summary.figures[n], expected[n]) << n;
    // These two figures are checked by their first four characters only, so their trailing digits
    // may change without failing the test.
    EXPECT_EQ(summary.figures[11].substr(0, 4), "630.");
    EXPECT_EQ(summary.figures[12].substr(0, 4), "15.5");
    // The worked example triggers no warning, so the notes are empty.
    EXPECT_EQ(summary.notes, "");

    // Two active coils of 4 mm wire on D 20: a low index, few coils; and a conical rate.
    SpringEntry entry = workedExample();
    // d 6, pitch 8, Na 2 and a diameter increment of 1 on D 20. The index is 20 / 6 ≈ 3.33, and
    // the increment makes the spring conical.
    entry.text(Role::WireEdit) = "6";
    entry.text(Role::LengthEdit) = "8";
    entry.text(Role::ActiveCoilsEdit) = "2";
    entry.text(Role::DiameterIncrementEdit) = "1";
    const SpringSummary warned = springSummary(springRequest(entry, "", ""));
    ASSERT_TRUE(warned.accepted) << warned.notes;
    const std::string warning(caption::kWarningPrefix);
    // A result of 0 means the notes begin with the index warning.
    EXPECT_EQ(warned.notes.find(warning + "ばね指数"), 0u) << warned.notes;
    // A second warning starts on a later line, so the warnings are separated by newlines.
    EXPECT_NE(warned.notes.find("\n" + warning), std::string::npos) << warned.notes;
    // The conical-rate note is appended after all the warnings.
    EXPECT_TRUE(warned.notes.ends_with(caption::kConicalRateNote)) << warned.notes;
}

TEST(SpringSummary, ARefusalTakesThePlaceOfTheFigures)
{
    SpringEntry entry = workedExample();
    // A pitch of 2 on wire of 2 leaves no gap between active coils, which the library refuses.
    entry.text(Role::LengthEdit) = "2"; // the pitch of the wire: the active coils touch
    const SpringSummary summary = springSummary(springRequest(entry, "", ""));
    EXPECT_FALSE(summary.accepted);
    EXPECT_EQ(summary.notes, readParameters(springRequest(entry, "", "")).refusal);
    EXPECT_FALSE(summary.notes.empty());
    // On refusal every figure slot is blank, so no stale numbers from a previous run remain on
    // screen.
    for (const std::string& figure : summary.figures)
        EXPECT_EQ(figure, "");
}

TEST(SpringForm, OpenEndsNeitherUseNorReadTheDeadCoilsAndTransition)
{
    SpringEntry entry = SpringEntry::initial();
    entry.text(SpringControlRole::WireEdit) = "2";
    entry.text(SpringControlRole::DiameterEdit) = "20";
    entry.text(SpringControlRole::ActiveCoilsEdit) = "8";
    entry.text(SpringControlRole::LengthEdit) = "6";
    entry.text(SpringControlRole::DeadCoilsEdit) = "2.5";
    // A non-numeric transition makes any end type that reads it refuse, which shows whether the
    // field is read at all.
    entry.text(SpringControlRole::TransitionEdit) = "x";
    struct Case {
        int endType; // index of the end type choice
        bool used;
    };
    // End-type indices 0 and 1 use the dead coils and transition, while 2 and 3 do not. The wire
    // field is always used.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
        entry.choice(SpringControlRole::EndTypeChoice) = c.endType;
        for (const SpringControlRole role : {SpringControlRole::DeadCoilsCaption, SpringControlRole::DeadCoilsEdit,
                 SpringControlRole::TransitionCaption, SpringControlRole::TransitionEdit})
            EXPECT_EQ(springInputUsed(entry, role), c.used) << c.endType;
        EXPECT_TRUE(springInputUsed(entry, SpringControlRole::WireEdit));
        const ConvertRequest request = springRequest(entry, "/tmp", "up1");
        // For end types that ignore them, the fields are left out of the request, so "2.5" and "x"
        // never reach the library.
        EXPECT_EQ(request.spring.deadCoils, c.used ? "2.5" : "") << c.endType;
        EXPECT_EQ(request.spring.transition, c.used ? "x" : "") << c.endType;
        // Open ends: what the greyed fields hold refuses nothing.
        EXPECT_EQ(springSummary(request).accepted, !c.used) << c.endType;
    }
}

TEST(SpringForm, SwitchingAKindConvertsTheNumberForTheSpringAsItStands)
{
    struct Case {
        const char* what;
        Role choice;
        int from;
        const char* typed;
        int to;
        const char* expected;
    };
    // The worked example, closed ground ends with one dead coil each: L0 = p·Na + 2·ne·d =
    // 6·8 + 2·1·2 = 52; back from L0 50: p = (50 − 4) / 8 = 5.75. The outer diameter is
    // D + d = 22, and D = 23.5 − 2 = 21.5 from an outer diameter of 23.5.
    const Case cases[] = {
        {"p 6 as L0", Role::LengthKindChoice, 0, "6", 1, "52"},
        {"L0 52 as p", Role::LengthKindChoice, 1, "52", 0, "6"},
        {"L0 50 as p", Role::LengthKindChoice, 1, "50", 0, "5.75"},
        {"D 20 as the outer diameter", Role::DiameterKindChoice, 0, "20", 1, "22"},
        {"the outer diameter 23.5 as D", Role::DiameterKindChoice, 1, "23.5", 0, "21.5"},
        {"L0 6, refused, cleared", Role::LengthKindChoice, 1, "6", 0, ""},
        {"the same kind picked again", Role::LengthKindChoice, 0, "6", 0, "6"},
        {"nothing typed, nothing written", Role::LengthKindChoice, 0, "", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpringEntry entry = workedExample();
        entry.choice(c.choice) = c.from;
        // The diameter choice pairs with the diameter edit, and the length choice pairs with the
        // length edit.
        const Role field = c.choice == Role::DiameterKindChoice ? Role::DiameterEdit : Role::LengthEdit;
        entry.text(field) = c.typed;
        // switchedKind converts the typed number so that it describes the same spring under the
        // new kind, and sets the choice to c.to.
        const SpringEntry switched = switchedKind(entry, c.choice, c.to);
        EXPECT_EQ(switched.choice(c.choice), c.to);
        EXPECT_EQ(switched.text(field), c.expected);
        // Nothing else moves.
        for (const SpringControl& control : kSpringControls) {
            if (control.role != field && control.role != c.choice) {
                EXPECT_EQ(switched.text(control.role), entry.text(control.role)) << control.objectName;
                EXPECT_EQ(switched.choice(control.role), entry.choice(control.role)) << control.objectName;
            }
        }
    }

    // The spring refused for want of its coils: the diameters still differ by d alone, but
    // no pitch follows from a free length, and without d no diameter does.
    SpringEntry unfinished = workedExample();
    // With no active coils, the pitch cannot be solved from a free length, but the outer diameter
    // needs only d: 20 + 2 = 22.
    unfinished.text(Role::ActiveCoilsEdit) = "";
    EXPECT_EQ(switchedKind(unfinished, Role::DiameterKindChoice, 1).text(Role::DiameterEdit), "22");
    // The case "L0 6" on the closed-ground example gives p = (6 − 4) / 8 = 0.25, below d 2, so it
    // is refused and the field is cleared. That case and this line show that a failed conversion
    // writes an empty field rather than keeping the old number.
    EXPECT_EQ(switchedKind(unfinished, Role::LengthKindChoice, 1).text(Role::LengthEdit), "");
    unfinished.text(Role::WireEdit) = "";
    // Without d, neither diameter follows from the other, so the field is cleared.
    EXPECT_EQ(switchedKind(unfinished, Role::DiameterKindChoice, 1).text(Role::DiameterEdit), "");
    // A switch there and back gives the spring it started from.
    const SpringEntry there = switchedKind(workedExample(), Role::LengthKindChoice, 1);
    const SpringEntry back = switchedKind(there, Role::LengthKindChoice, 0);
    EXPECT_EQ(springSummary(springRequest(back, "", "")).figures,
        springSummary(springRequest(workedExample(), "", "")).figures);
}

TEST(SpringForm, ShowsWhereConvertWritesAsTheNameComposes)
{
    // Builds the request from the worked example each time, so only the file name varies.
    const auto destination = [](std::string fileName) {
        return springDestination(springRequest(workedExample(), "/drawings", std::move(fileName)));
    };
    // springDestination agrees with outputPath for the same folder and name.
    EXPECT_EQ(destination("up1"), outputPath("/drawings", "up1"));
    // The separator is the platform's, and ".dxf" is added to a name that has no extension.
    EXPECT_EQ(destination("up1"), std::string("/drawings") + kPathSeparator + "up1.dxf");
    // A name cut at its first "." before anything else: "..\\up1" writes ".dxf".
    EXPECT_EQ(destination("..\\up1"), std::string("/drawings") + kPathSeparator + ".dxf");
    // Everything after the first "." is replaced, so "spring.v2" becomes "spring.dxf".
    EXPECT_EQ(destination("spring.v2"), std::string("/drawings") + kPathSeparator + "spring.dxf");
    // With no name, the destination shows the missing-name message instead of a path.
    EXPECT_EQ(destination(""), messages::kFileNameMissing);
}

TEST(SpringForm, NotesSayTheFieldsWordsAndTheFiguresNumbers)
{
    SpringEntry entry = workedExample();
    entry.text(Role::DiameterEdit) = "";
    // The library's own refusal for an empty diameter field.
    EXPECT_EQ(readParameters(springRequest(entry, "", "")).refusal, messages::kDiameterMissing);
    // The summary rewrites that refusal using the field's caption, in place of the library's own
    // words.
    EXPECT_EQ(springSummary(springRequest(entry, "", "")).notes, "平均径 Dを入力してください。");
    // 1e400 exceeds the largest double, so it is refused as too large rather than read as
    // infinity.
    entry.text(Role::DiameterEdit) = "1e400";
    EXPECT_EQ(springSummary(springRequest(entry, "", "")).notes, "平均径 Dの値が大きすぎます。");
    // The outer diameter keeps its own words, and other refusals pass as they are.
    EXPECT_EQ(springMessage(messages::kOuterDiameterMissing), messages::kOuterDiameterMissing);
    EXPECT_EQ(springMessage(messages::kPitchMissing), messages::kPitchMissing);

    // d 2.4, D 40.2: the index 16.75 is over 16, and the note says it as the figure does;
    // Na 3, p 1000: L0 = 3·1000 + 2·2.4 = 3004.8, 3004.8 / 40.2 = 74.74626866 times D.
    entry = workedExample();
    // 40.2 / 2.4 = 16.75, which gives the index that is expected to raise the index warning.
    entry.text(Role::WireEdit) = "2.4";
    entry.text(Role::DiameterEdit) = "40.2";
    // With Na 3 and p 1000, L0 = 3004.8, which is over 74 times D and so raises the slenderness
    // warning.
    entry.text(Role::ActiveCoilsEdit) = "3";
    entry.text(Role::LengthEdit) = "1000";
    const SpringSummary summary = springSummary(springRequest(entry, "", ""));
    ASSERT_TRUE(summary.accepted) << summary.notes;
    EXPECT_EQ(summary.figures[5], "16.75");
    EXPECT_NE(summary.notes.find("ばね指数（平均径÷線径）が16.75で"), std::string::npos) << summary.notes;
    EXPECT_NE(summary.notes.find("自由長が平均径の74.74626866倍で"), std::string::npos) << summary.notes;
    // Large ratios must appear in plain decimals, with no scientific notation in the notes.
    EXPECT_EQ(summary.notes.find("e+"), std::string::npos) << summary.notes;
}

TEST(SpringForm, CopiesEveryFigureAsKeyEqualsValueLines)
{
    // The worked example: k = 2.453125, L0 = 52, D 20, p 6, SWP-B's G 78500 and 7.85 g/cm³.
    const std::string text = figuresToCopy(springRequest(workedExample(), "/drawings", "up1"));
    // figuresToCopy writes one key=value line per figure. This prefix checks both the order and
    // the number format of the first five lines.
    EXPECT_EQ(text.find("total_coils=10\nactive_coils=8\nfree_length=52\nsolid_height=20\nspring_rate=2.453125\n"), 0u)
        << text;
    // The copy ends with the inputs as solved: mean diameter, pitch, and the material's shear
    // modulus and density.
    EXPECT_TRUE(text.ends_with("mean_diameter=20\nactive_pitch=6\nshear_modulus=78500\ndensity=7.85\n")) << text;
    // A total_height line appears somewhere between the leading and trailing groups.
    EXPECT_NE(text.find("\ntotal_height="), std::string::npos);
    // By the free length and the outer diameter: the solved p and D.
    SpringEntry entry = workedExample();
    // Switches the length to free length and the diameter to outer diameter, so the fields hold 52
    // and 22.
    entry = switchedKind(switchedKind(entry, Role::LengthKindChoice, 1), Role::DiameterKindChoice, 1);
    EXPECT_EQ(entry.text(Role::LengthEdit), "52");
    const std::string solved = figuresToCopy(springRequest(entry, "", ""));
    // Read back through the library, 52 and 22 solve to the same D 20 and p 6, so the copy matches
    // the pitch-based one.
    EXPECT_TRUE(solved.ends_with("mean_diameter=20\nactive_pitch=6\nshear_modulus=78500\ndensity=7.85\n")) << solved;
    // Refused: nothing to copy.
    entry.text(Role::WireEdit) = "";
    // With the wire blank the request is refused, and figuresToCopy returns an empty string rather
    // than partial lines.
    EXPECT_EQ(figuresToCopy(springRequest(entry, "", "")), "");
}

TEST(SpringFormTable, ShowsTheDestinationAndTheCopyButtonBelowWhatWasThere)
{
    const SpringControl& destination = springControl(Role::DestinationValue);
    EXPECT_EQ(destination.kind, SpringControlKind::Figure);
    // The destination row starts at or below the bottom edge of the Convert button.
    EXPECT_GE(destination.top, springControl(Role::ConvertButton).top + springControl(Role::ConvertButton).height);
    EXPECT_EQ(springControl(Role::CopyButton).text, "コピー");
    // Copy shares the top edge of Close, so it sits in the same button row.
    EXPECT_EQ(springControl(Role::CopyButton).top, springControl(Role::CloseButton).top);
    // The destination figure stays within the form's width and height.
    EXPECT_LE(destination.left + destination.width, kSpringFormWidthTwips);
    EXPECT_LE(destination.top + destination.height, kSpringFormHeightTwips);
}

TEST(SpringFormTable, ThePofileTableStandsRightOfTheChecksWithItsButtonsInConvertsRow)
{
    const SpringControl& table = springControl(Role::ProfileTable);
    EXPECT_EQ(table.kind, SpringControlKind::Table);
    EXPECT_EQ(springControl(Role::ProfileCaption).text, "プロファイル");
    EXPECT_EQ(springControl(Role::ProfileAddButton).text, "行を追加");
    EXPECT_EQ(springControl(Role::ProfileRemoveButton).text, "行を削除");
    std::vector<std::string_view> columns;
    // Sums the column widths in twips to measure what the table has left over.
    int width = 0;
    for (const ProfileColumnDescription& column : kProfileColumns) {
        columns.push_back(column.caption);
        width += column.widthTwips;
    }
    EXPECT_EQ(columns, (std::vector<std::string_view>{"巻数", "ピッチ", "平均径"}));
    // Room beside the columns for the rows' numbers and a scroll bar (about 40 pixels).
    EXPECT_GE(table.width - width, 600);
    // The table's left edge lies past the right edge of each listed control, so it sits entirely
    // to their right.
    for (const Role role : {Role::CheckFigures, Role::GradeChoice, Role::DestinationValue})
        EXPECT_GT(table.left, springControl(role).left + springControl(role).width);
    for (const Role role : {Role::ProfileAddButton, Role::ProfileRemoveButton})
        EXPECT_EQ(springControl(role).top, springControl(Role::ConvertButton).top);
    // Within 1024 × 768 pixels at 96 dpi, with room for the window's frame.
    EXPECT_LE(twipsToPixels(kSpringFormWidthTwips, 96), 1024 - 8);
    EXPECT_LE(twipsToPixels(kSpringFormHeightTwips, 96), 768 - 40);
}

// Builds a vector from a braced list so that each inner brace group in the cases is read as a
// ProfileTableRow.
std::vector<ProfileTableRow> rows(std::initializer_list<ProfileTableRow> list)
{
    return std::vector<ProfileTableRow>(list);
}

TEST(ProfileTable, WritesTheRowsAsTheProfileLeavingBlankRowsOut)
{
    struct Case {
        const char* what;
        std::vector<ProfileTableRow> rows;
        std::string text;
    };
    // Rows are joined by single spaces and cells by colons. Rows whose cells are all blank
    // (spaces, tabs or full-width spaces) are dropped. Cells are trimmed, and full-width digits
    // become ASCII.
    const Case cases[] = {
        {"no rows", {}, ""},
        {"blank rows only", rows({{"", "", ""}, {" ", "\t", "　"}}), ""},
        {"two rows", rows({{"3", "6", "20"}, {"2", "9", "24"}}), "3:6:20 2:9:24"},
        {"blanks around and full-width forms", rows({{" ３ ", "6.5 ", "２０"}}), "3:6.5:20"},
        {"blank rows anywhere", rows({{"", "", ""}, {"3", "6", "20"}, {" ", "", ""}, {"2", "9", "24"}, {"", "", ""}}),
            "3:6:20 2:9:24"},
        {"a blank cell keeps its place", rows({{"3", "", "20"}}), "3::20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(profileTableText(c.rows), c.text);
        // What the table says is what the library reads.
        if (!c.text.empty() && c.text.find("::") == std::string::npos) {
            const ProfileRows read = readProfileRows(profileTableText(c.rows));
            EXPECT_EQ(read.refusal, "");
            // profileText must reproduce the table's text, so the table and the library agree on
            // every row.
            EXPECT_EQ(profileText(read.rows), c.text);
        }
    }
    // A cell holding what parts cells or rows is no number: never read as two rows or
    // as another cell, but refused as its row.
    const std::string notThree = messages::fill(messages::kProfileRowNotThreeNumbers, {"2"});
    // Each cell holds a separator, either a colon, a space, a semicolon, a full-width colon or a
    // full-width space. If passed through, it would split the row or start a new one.
    for (const char* cell : {"1:2:3 4", "3 4", "3;4", "3：4", "3　4"}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(readProfileRows(profileTableText(rows({{"1", "6", "20"}, {cell, "6", "20"}}))).refusal, notThree);
        EXPECT_EQ(readProfileRows(profileTableText(rows({{"1", "6", "20"}, {"3", cell, "20"}}))).refusal, notThree);
    }
}

// The barrel of the manual, from d 2, D 20 and a pitch of 6, with closed ground ends.
SpringEntry profileExample(std::vector<ProfileTableRow> profile)
{
    SpringEntry entry = SpringEntry::initial();
    entry.text(Role::WireEdit) = "2";
    entry.text(Role::DiameterEdit) = "20";
    entry.text(Role::LengthEdit) = "6";
    // No active coils are typed; the rows supply the coils and the diameters.
    entry.profileRows = std::move(profile);
    return entry;
}

TEST(ProfileTable, RowsGreyAndLeaveUnreadTheActiveCoilsAndTheDiameterIncrement)
{
    // These inputs are the ones that profile rows take over.
    const std::vector<Role> unread = {
        Role::ActiveCoilsCaption, Role::ActiveCoilsEdit, Role::DiameterIncrementCaption, Role::DiameterIncrementEdit};
    SpringEntry entry = profileExample({});
    // Non-numbers in the greyed fields show whether they are read: a read "x" or "y" would refuse
    // the run.
    entry.text(Role::ActiveCoilsEdit) = "x";
    entry.text(Role::DiameterIncrementEdit) = "y";
    // Without rows, or with blank rows only: the window of old, reading the fields.
    for (const auto& profile : {rows({}), rows({{"", "", ""}, {" ", "", ""}})}) {
        entry.profileRows = profile;
        for (const Role role : unread)
            EXPECT_TRUE(springInputUsed(entry, role));
        const ConvertRequest request = springRequest(entry, "/springs", "s");
        EXPECT_EQ(request.turns, "x");
        EXPECT_EQ(request.diameterIncrement, "y");
        EXPECT_EQ(request.profile, "");
        EXPECT_EQ(springSummary(request).notes, readParameters(request).refusal);
        EXPECT_FALSE(springSummary(request).accepted);
        // The remove button is enabled whenever the table has any row, even a blank one.
        EXPECT_EQ(springInputUsed(entry, Role::ProfileRemoveButton), !profile.empty());
    }
    // Rows: the coils and the diameter are theirs; what the greyed fields hold refuses nothing.
    entry.profileRows = rows({{"3", "6", "20"}, {"", "", ""}, {"2", "9", "24"}, {"3", "6", "20"}});
    for (const Role role : unread)
        EXPECT_FALSE(springInputUsed(entry, role)) << form::springControl(role).objectName;
    // The length field is still read when a profile is present.
    EXPECT_TRUE(springInputUsed(entry, Role::LengthEdit));
    EXPECT_TRUE(springInputUsed(entry, Role::ProfileRemoveButton));
    const ConvertRequest request = springRequest(entry, "/springs", "s");
    // Turns and the increment keep ConvertRequest's defaults instead of the typed "x" and "y".
    EXPECT_EQ(request.turns, ConvertRequest{}.turns);
    EXPECT_EQ(request.diameterIncrement, ConvertRequest{}.diameterIncrement);
    EXPECT_EQ(request.profile, "3:6:20 2:9:24 3:6:20");
    // This overload also takes the entry, which lets the summary relate the request to the table's
    // rows.
    const SpringSummary summary = springSummary(request, entry);
    ASSERT_TRUE(summary.accepted) << summary.notes;
    EXPECT_EQ(summary.figures[1], "8"); // the active coils: the rows' sum
}

// A two-row progressive spring, figures against the library's for the same run
// (quelix-convert --figures --ends closed-ground --wire 2 --diameter 20 --pitch 6
// --profile "3:6:20 3:9:20") and against a hand computation: D 20 all along, so the
// initial rate is G·d⁴ / (8·D³·Na) = 78500·16 / (8·8000·6) = 3.270833333 N/mm; the first
// three coils, of gap 6 − 2 = 4 mm, close first, each under 8·F·D³/(G·d⁴) = F/19.625 mm
// a coil: at F = 4·19.625 = 78.5 N.
TEST(ProfileTable, AProgressiveSpringShowsTheLibrarysFiguresForItsProfile)
{
    // Two rows of three coils each, both at D 20; the second row has a wider pitch.
    const SpringEntry entry = profileExample(rows({{"3", "6", "20"}, {"3", "9", "20"}}));
    const ConvertRequest request = springRequest(entry, "", "");
    // Builds by hand the request the library would receive for the same spring, so the form's path
    // can be compared with it directly.
    ConvertRequest typed;
    typed.diameter = "20";
    typed.pitch = "6";
    typed.profile = "3:6:20 3:9:20";
    typed.spring.endType = "closed-ground";
    typed.spring.wire = "2";
    typed.spring.material = request.spring.material;
    // The copy text must match the library's figure lines line for line.
    EXPECT_EQ(figuresToCopy(request), figureLines(requestFigures(typed)));
    const SpringSummary summary = springSummary(request, entry);
    ASSERT_TRUE(summary.accepted) << summary.notes;
    // 3 + 3 = 6 active coils.
    EXPECT_EQ(summary.figures[1], "6");
    EXPECT_EQ(summary.figures[4], "3.270833333");
    EXPECT_NE(figuresToCopy(request).find("first_contact_load=78.5\n"), std::string::npos) << figuresToCopy(request);
    // The diagram draws the profile's curve: the library's, point for point.
    ASSERT_TRUE(summary.diagram.has_value());
    // The library's diagram for the hand-built request is the reference.
    const LoadDiagram expected = loadDiagram(*readParameters(typed).spring);
    ASSERT_EQ(summary.diagram->line.size(), expected.line.size());
    EXPECT_GT(expected.line.size(), 2u); // bent where coils close
    for (std::size_t n = 0; n < expected.line.size(); ++n) {
        // Compared with exact equality, not a tolerance: both sides must come from the same
        // computation.
        EXPECT_EQ(summary.diagram->line[n].height, expected.line[n].height) << n;
        EXPECT_EQ(summary.diagram->line[n].load, expected.line[n].load) << n;
    }
}

TEST(ProfileTable, ARefusalNamesTheRowAsTheTableNumbersIt)
{
    struct Case {
        const char* what;
        std::vector<ProfileTableRow> rows;
        std::string_view message;
        // The row number as the table shows it, counting blank rows.
        const char* row; // in the table
    };
    // The library numbers only the rows it receives, after blank ones are dropped. For "a letter",
    // the library's row 2 is the table's row 3. The row in the "coils that touch" case has pitch 2
    // on wire 2.
    const Case cases[] = {
        {"a letter", rows({{"3", "6", "20"}, {"", "", ""}, {"2", "x", "24"}}), messages::kProfileRowNotThreeNumbers,
            "3"},
        {"a blank cell", rows({{"", "", ""}, {"", "", ""}, {"2", "9", ""}}), messages::kProfileRowNotThreeNumbers, "3"},
        {"no coils", rows({{"3", "6", "20"}, {"0", "6", "20"}}), messages::kProfileCoilsNotPositive, "2"},
        {"coils that touch", rows({{"3", "6", "20"}, {"", "", ""}, {"", "", ""}, {"2", "2", "20"}}),
            messages::kProfileCoilsTouch, "4"},
        {"a diameter of the wire", rows({{"", "", ""}, {"3", "6", "2"}}), messages::kProfileDiameterNotAboveWire, "2"},
        {"too many coils", rows({{"", "", ""}, {"6000", "6", "20"}, {"5000", "6", "20"}}),
            messages::kProfileTooManyCoils, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SpringEntry entry = profileExample(c.rows);
        const ConvertRequest request = springRequest(entry, "", "");
        // The expected text is the same message filled with the table's row number.
        const std::string expected = messages::fill(c.message, {c.row});
        const SpringSummary summary = springSummary(request, entry);
        EXPECT_FALSE(summary.accepted);
        EXPECT_EQ(summary.notes, expected);
        // The library's own refusal, of the same kind, counting the rows it was given.
        EXPECT_TRUE(readParameters(request).refusal.starts_with("プロファイル")) << readParameters(request).refusal;
        // Convert's box says it the same way.
        EXPECT_EQ(springMessage(readParameters(request).refusal, entry), expected);
    }
    // Other messages pass unchanged, and a row's number the table does not have stays.
    const std::vector<ProfileTableRow> two = rows({{"", "", ""}, {"3", "6", "20"}});
    // Messages that are not about profile rows pass through unchanged.
    EXPECT_EQ(profileTableMessage(messages::kWireMissing, two), std::string(messages::kWireMissing));
    // The library's row 1 is the table's row 2, because the table's first row is blank.
    EXPECT_EQ(profileTableMessage(messages::fill(messages::kProfileCoilsTouch, {"1"}), two),
        messages::fill(messages::kProfileCoilsTouch, {"2"}));
    // Row 5 has no matching table row, so the number is kept as given.
    EXPECT_EQ(profileTableMessage(messages::fill(messages::kProfileCoilsTouch, {"5"}), two),
        messages::fill(messages::kProfileCoilsTouch, {"5"}));
}

// The spring the load–height diagram's tests know, designed from its loads: closed ground
// ends, d 2, D 20, SWP-B, F1 = 20 N at 50 mm, F2 = 50 N at 38 mm.
SpringEntry loadsExample()
{
    SpringEntry entry = SpringEntry::initial();
    // Index 1 of the design method reads the two height–load pairs instead of the coil count and
    // length.
    entry.choice(Role::DesignMethodChoice) = 1;
    entry.text(Role::WireEdit) = "2";
    entry.text(Role::DiameterEdit) = "20";
    entry.text(Role::Height1Edit) = "50";
    entry.text(Role::Load1Edit) = "20";
    entry.text(Role::Height2Edit) = "38";
    entry.text(Role::Load2Edit) = "50";
    return entry;
}

TEST(SpringForm, TheDesignMethodShowsAndReadsTheShapeOrTheLoads)
{
    // Inputs that only the shape method shows.
    const Role shape[] = {Role::ActiveCoilsCaption, Role::ActiveCoilsEdit, Role::LengthKindChoice, Role::LengthEdit};
    // Inputs that only the loads method shows; the two heights are shown under both methods.
    const Role loads[] = {Role::Load1Caption, Role::Load1Edit, Role::Load2Caption, Role::Load2Edit};
    SpringEntry entry = loadsExample();
    // The shape fields are filled, so the test can tell kept text apart from text that is actually
    // read.
    entry.text(Role::ActiveCoilsEdit) = "8"; // typed before the switch: kept, not read
    entry.text(Role::LengthEdit) = "6";
    for (const int method : {0, 1}) {
        SCOPED_TRACE(method);
        entry.choice(Role::DesignMethodChoice) = method;
        for (const Role role : shape)
            EXPECT_EQ(springInputShown(entry, role), method == 0);
        for (const Role role : loads)
            EXPECT_EQ(springInputShown(entry, role), method == 1);
        EXPECT_TRUE(springInputShown(entry, Role::Height1Edit) && springInputShown(entry, Role::Height2Edit));
        const ConvertRequest request = springRequest(entry, "/springs", "s");
        EXPECT_EQ(request.spring.height1, "50");
        EXPECT_EQ(request.spring.height2, "38");
        // The loads are passed only under the loads method; the heights are passed under both.
        EXPECT_EQ(request.spring.load1, method == 1 ? "20" : "");
        EXPECT_EQ(request.spring.load2, method == 1 ? "50" : "");
        // Under loads, turns stays at ConvertRequest's default and the pitch stays empty, even
        // though "8" and "6" are still in the fields.
        EXPECT_EQ(request.turns, method == 1 ? ConvertRequest{}.turns : "8");
        EXPECT_EQ(request.pitch, method == 1 ? "" : "6");
    }
    // The free length in the length field is not read from the loads either.
    entry.choice(Role::LengthKindChoice) = 1;
    // Even with the length kind set to free length, nothing is passed as the free length under the
    // loads method.
    EXPECT_EQ(springRequest(entry, "/springs", "s").spring.freeLength, "");
}

TEST(SpringRequest, TheSeatingGradeOverridesAndOutputGoIntoTheRun)
{
    SpringEntry entry = loadsExample();
    ConvertRequest request = springRequest(entry, "/springs", "s");
    // The first seating and no grade are a run without them: nothing of the checks asked.
    EXPECT_EQ(request.spring.seating, "");
    EXPECT_EQ(request.spring.grade, "");
    EXPECT_EQ(request.drawing, DrawingKind::CentreLine);
    // Seating index n maps to these strings, with index 0 adding nothing.
    const char* seatings[] = {"", "fixed-pinned", "pinned-pinned", "fixed-free"};
    for (int n = 0; n < 4; ++n) {
        entry.choice(Role::SeatingChoice) = n;
        EXPECT_EQ(springRequest(entry, "/springs", "s").spring.seating, seatings[n]);
    }
    for (int n = 0; n < 4; ++n) {
        entry.choice(Role::GradeChoice) = n;
        // Grade index n is passed as its number in text, and 0 (no grade) as an empty string.
        EXPECT_EQ(springRequest(entry, "/springs", "s").spring.grade, n == 0 ? "" : std::to_string(n));
    }
    for (std::size_t n = 0; n < kSpringOutputs.size(); ++n) {
        entry.choice(Role::OutputChoice) = static_cast<int>(n);
        // The output choice's index selects kSpringOutputs[n], so the two lists must stay in the
        // same order.
        EXPECT_EQ(springRequest(entry, "/springs", "s").drawing, kSpringOutputs[n].kind);
    }
    // The override fields pass through as typed.
    entry.text(Role::TensileStrengthEdit) = "1900";
    entry.text(Role::YoungsModulusEdit) = "200000";
    request = springRequest(entry, "/springs", "s");
    EXPECT_EQ(request.spring.tensileStrength, "1900");
    EXPECT_EQ(request.spring.youngsModulus, "200000");
}

// The check figures and the diagram's points against what the library gives for the same run
// (quelix-convert --figures): k = (50 − 20)/(50 − 38) = 2.5 N/mm, L0 = 50 + 20/2.5 = 58 mm;
// one end free (ν = 2), δcr = 5.1067 mm.
TEST(SpringSummary, TheCheckFiguresAndTheDiagramAreTheLibrarys)
{
    SpringEntry entry = loadsExample();
    // Index 3 is the seating with one end free, and index 2 is the second grade.
    entry.choice(Role::SeatingChoice) = 3;
    entry.choice(Role::GradeChoice) = 2;
    const ConvertRequest request = springRequest(entry, "/springs", "s");
    const SpringSummary summary = springSummary(request);
    ASSERT_TRUE(summary.accepted) << summary.notes;

    std::map<std::string, double> figure;
    std::string expected;
    // Set once helix_length has been seen, so the expected text covers only the figures that
    // follow it. This relies on the order in which drawingFigures returns them.
    bool checks = false;
    for (const DrawingFigure& f : drawingFigures(readParameters(request))) {
        figure[std::string(f.key)] = f.value;
        if (checks)
            expected.append(expected.empty() ? "" : "\n")
                .append(checkFigureCaption(f.key))
                .append(": ")
                .append(figureText(f.value));
        checks = checks || f.key == "helix_length";
    }
    EXPECT_EQ(summary.checkFigures, expected);
    EXPECT_EQ(figure.at("spring_rate"), 2.5);
    EXPECT_EQ(figure.at("free_length"), 58);
    EXPECT_TRUE(summary.checkFigures.starts_with("指定高さ1 H1 (mm): 50\n荷重1 F1 (N): 20\nたわみ1 (mm): 8\n"));
    // Keys with a caption are translated; unknown keys are shown as their raw key.
    EXPECT_EQ(checkFigureCaption("tolerance_load_1"), "荷重1の許容差 ± (N)");
    EXPECT_EQ(checkFigureCaption("no_such_figure"), "no_such_figure");

    ASSERT_TRUE(summary.diagram);
    const LoadDiagram& diagram = *summary.diagram;
    // Two points from the free length to the solid height make one straight line, because this
    // spring's rate is constant.
    ASSERT_EQ(diagram.line.size(), 2U);
    EXPECT_DOUBLE_EQ(diagram.line.front().height, figure.at("free_length"));
    EXPECT_DOUBLE_EQ(diagram.line.back().height, figure.at("solid_height"));
    EXPECT_DOUBLE_EQ(diagram.line.back().load, figure.at("solid_load"));
    // Four marks in order: the H1 and H2 points, the solid height, and buckling.
    ASSERT_EQ(diagram.marks.size(), 4U);
    EXPECT_DOUBLE_EQ(diagram.marks[0].at.height, figure.at("height_1"));
    EXPECT_DOUBLE_EQ(diagram.marks[0].at.load, figure.at("load_1"));
    EXPECT_DOUBLE_EQ(diagram.marks[1].at.height, figure.at("height_2"));
    EXPECT_DOUBLE_EQ(diagram.marks[1].at.load, figure.at("load_2"));
    EXPECT_DOUBLE_EQ(diagram.marks[2].at.height, figure.at("solid_height"));
    // The buckling mark sits at L0 − δcr and k·δcr, i.e. 58 − 5.1067 mm and 2.5 × 5.1067 N.
    EXPECT_DOUBLE_EQ(diagram.marks[3].at.height, figure.at("free_length") - figure.at("critical_deflection"));
    EXPECT_DOUBLE_EQ(diagram.marks[3].at.load, figure.at("spring_rate") * figure.at("critical_deflection"));
    // The label rounds δcr = 5.1067 to two decimals.
    EXPECT_EQ(diagram.marks[3].label, "座屈 5.11 mm");

    // Refused: neither figures nor a diagram.
    entry.text(Role::Load2Edit) = "10"; // F2 below F1 at the lower height
    const SpringSummary refused = springSummary(springRequest(entry, "/springs", "s"));
    EXPECT_FALSE(refused.accepted);
    EXPECT_TRUE(refused.checkFigures.empty());
    EXPECT_FALSE(refused.diagram);
    EXPECT_FALSE(refused.notes.empty());
}

TEST(SpringSummary, AShapeWithoutTheNewInputsShowsNoCheckFigures)
{
    SpringEntry entry = SpringEntry::initial();
    entry.text(Role::WireEdit) = "2";
    entry.text(Role::DiameterEdit) = "20";
    entry.text(Role::ActiveCoilsEdit) = "8";
    entry.text(Role::LengthEdit) = "6";
    // No seating, grade, heights or loads are given, only the shape.
    const SpringSummary summary = springSummary(springRequest(entry, "/springs", "s"));
    ASSERT_TRUE(summary.accepted);
    // With none of those inputs, the check list is empty, but the basic figures are still
    // computed.
    EXPECT_EQ(summary.checkFigures, "");
    ASSERT_TRUE(summary.diagram); // the line from L0 to the solid height, and its mark
    // A single mark, compared with four when the heights and loads are given.
    EXPECT_EQ(summary.diagram->marks.size(), 1U);
}

TEST(DiagramFrame, PutsTheAxesEndsAtThePlotsCornersInsideThePanel)
{
    SpringEntry entry = loadsExample();
    const SpringSummary summary = springSummary(springRequest(entry, "/springs", "s"));
    ASSERT_TRUE(summary.diagram);
    // The first two numbers are the panel's width and height.
    const DiagramFrame frame = diagramFrame(*summary.diagram, 240, 208, 16);
    // Axes to 60 mm and 100 N: the origin at the plot's bottom left, their ends at its corners.
    EXPECT_DOUBLE_EQ(frame.x(0), frame.left);
    EXPECT_DOUBLE_EQ(frame.y(0), frame.bottom);
    EXPECT_DOUBLE_EQ(frame.x(60), frame.right);
    EXPECT_DOUBLE_EQ(frame.y(100), frame.top);
    // The plot keeps a margin on all sides inside the 240 × 208 panel.
    EXPECT_GT(frame.left, 0);
    EXPECT_LT(frame.right, 240);
    EXPECT_GT(frame.top, 0);
    EXPECT_LT(frame.bottom, 208);
    // Too small a panel still gives a plot, not an inverted one.
    const DiagramFrame tiny = diagramFrame(*summary.diagram, 10, 10, 16);
    EXPECT_GT(tiny.right, tiny.left);
    EXPECT_GT(tiny.bottom, tiny.top);
}

} // namespace
} // namespace quelix::form

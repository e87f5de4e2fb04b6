#pragma once

#include "conversion/convert_request.h"
#include "conversion/helix_geometry.h"
#include "conversion/number_rule.h"
#include "conversion/spring_design.h"
#include "conversion/spring_profile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelix {

// The parameters a run would draw with, or the refusal it would show for its fields.
struct ParameterReading {
    // For a spring: its mean diameter, active pitch, active coils, diameter increment and
    // direction, which its drawing's six labels record.
    HelixParameters parameters;
    std::optional<SpringDesign> spring; // set when the fields ask for a spring
    // A plain helix's pitch and diameter by rows (a spring's is its design's); empty: none.
    SpringProfile profile;
    std::vector<std::string> warnings; // a spring's, in order: shown, never refusing
    std::string refusal; // empty when the fields are accepted

    bool accepted() const { return refusal.empty(); }
};

// One field as read: its caption for the messages that name it, its number by the number
// rule (full-width forms folded first), and whether it was left empty, when it reads as
// `emptyValue`, the field's default.
struct ReadField {
    std::string_view caption;
    FieldNumber number;
    bool blank = false;
};
ReadField readField(std::string_view caption, std::string_view text, double emptyValue = 0.0);
// Nothing but blanks (ASCII or the ideographic space).
bool isBlankField(std::string_view text);

// Reads the five fields by the number rule and checks them in the order a run does:
// the diameter, the pitch, each field's range, then the turn count. A run and the
// preview both ask here, so that they refuse the same fields with the same message.
// When the request asks for a spring (SpringFields::asked()), its fields are read and
// checked too, in the order readSpringParameters() gives.
ParameterReading readParameters(const ConvertRequest& request);

} // namespace quelix

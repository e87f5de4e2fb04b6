#pragma once

#include "conversion/convert_request.h"
#include "conversion/helix_geometry.h"
#include "conversion/spring_design.h"

#include <optional>
#include <string>
#include <vector>

namespace quelix {

// The parameters a run would draw with, or the refusal it would show for its fields.
struct ParameterReading {
    // For a spring: its mean diameter, active pitch, active coils, diameter increment and
    // direction, which its drawing's six labels record.
    HelixParameters parameters;
    std::optional<SpringDesign> spring; // set when the fields ask for a spring
    std::vector<std::string> warnings; // a spring's, in order: shown, never refusing
    std::string refusal; // empty when the fields are accepted

    bool accepted() const { return refusal.empty(); }
};

// Reads the five fields by the number rule and checks them in the order a run does:
// the diameter, the pitch, each field's range, then the turn count. A run and the
// preview both ask here, so that they refuse the same fields with the same message.
// When the request asks for a spring (SpringFields::asked()), its fields are read and
// checked too, in the order readSpringParameters() gives.
ParameterReading readParameters(const ConvertRequest& request);

} // namespace quelix

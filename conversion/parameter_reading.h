#pragma once

#include "conversion/convert_request.h"
#include "conversion/helix_geometry.h"

#include <string>

namespace quelix {

// The parameters a run would draw with, or the refusal it would show for its fields.
struct ParameterReading {
    HelixParameters parameters;
    std::string refusal; // empty when the fields are accepted

    bool accepted() const { return refusal.empty(); }
};

// Reads the five fields by the number rule and checks them in the order a run does:
// the diameter, the pitch, each field's range, then the turn count. A run and the
// preview both ask here, so that they refuse the same fields with the same message.
ParameterReading readParameters(const ConvertRequest& request);

} // namespace quelix

#pragma once

#include "conversion/convert_request.h"
#include "conversion/parameter_reading.h"

namespace quelix {

// Reads a spring from the form's five fields and its own, and checks them in this order,
// giving the first refusal: the end type (there, and one of the four names); not both a
// diameter and an outer diameter, nor both a pitch and a free length; the diameter (or
// outer diameter) and the pitch (or free length) present; every field's range; at most
// 10,000 active coils; the wire diameter present and positive; the wire thinner than the
// mean diameter; a given pitch above the wire diameter; the active coils above 0; no pitch
// increment; whole dead coils, 0 or more; a transition of 0 to 360 degrees; the material
// in the table and a positive shear modulus; a conical coil's last turn still wider than
// the wire; at most 10,000 coils in all; a free length of at least the solid height that
// leaves the active coils apart. An accepted spring carries its warnings.
ParameterReading readSpringParameters(const ConvertRequest& request);

} // namespace quelix

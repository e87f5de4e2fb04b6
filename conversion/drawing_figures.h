#pragma once

#include "conversion/parameter_reading.h"

#include <string_view>
#include <vector>

namespace quelix {

// One figure of a drawing, named as quelix-convert prints it (`key=value`).
struct DrawingFigure {
    std::string_view key; // "spring_rate"
    double value = 0.0; // in mm, N, N/mm, N/mm² or g
};

// The figures of the drawing that an accepted reading gives, in this order: for a spring
// total_coils, active_coils, free_length, solid_height, spring_rate, spring_index,
// wahl_factor, solid_load, solid_stress, outer_diameter, inner_diameter, wire_length and
// mass (springFigures()), and with a profile profile_rows, first_contact_load and
// first_contact_height (a plain helix's profile: profile_rows); then for every drawing the helix figures the preview
// shows, vertex_count, total_height, final_diameter, final_pitch and helix_length.
std::vector<DrawingFigure> drawingFigures(const ParameterReading& reading);

} // namespace quelix

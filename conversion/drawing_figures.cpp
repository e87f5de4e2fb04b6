#include "conversion/drawing_figures.h"

#include "conversion/check_figures.h"
#include "conversion/preview_picture.h"
#include "conversion/spring_geometry.h"

#include <cmath>

namespace quelix {

std::vector<DrawingFigure> drawingFigures(const ParameterReading& reading)
{
    std::vector<DrawingFigure> list;
    if (reading.spring) {
        const SpringFigures f = springFigures(*reading.spring);
        list = {
            {"total_coils", f.totalCoils},
            {"active_coils", f.activeCoils},
            {"free_length", f.freeLength},
            {"solid_height", f.solidHeight},
            {"spring_rate", f.springRate},
            {"spring_index", f.springIndex},
            {"wahl_factor", f.wahlFactor},
            {"solid_load", f.solidLoad},
            {"solid_stress", f.solidStress},
            {"outer_diameter", f.outerDiameter},
            {"inner_diameter", f.innerDiameter},
            {"wire_length", f.wireLength},
            {"mass", f.mass},
        };
        if (f.profiled) {
            list.push_back({"profile_rows", static_cast<double>(reading.spring->profile.rows().size())});
            list.push_back({"first_contact_load", f.firstContactLoad});
            list.push_back({"first_contact_height", f.firstContactHeight});
        }
    } else if (!reading.profile.empty()) {
        list.push_back({"profile_rows", static_cast<double>(reading.profile.rows().size())});
    }
    const HelixFigures h = helixFigures(reading);
    list.insert(list.end(),
        {
            {"vertex_count", static_cast<double>(h.vertexCount)},
            {"total_height", h.totalHeight},
            {"final_diameter", h.finalDiameter},
            {"final_pitch", h.finalPitch},
            {"helix_length", h.length},
        });
    if (reading.spring)
        appendCheckFigures(*reading.spring, list);
    return list;
}

} // namespace quelix

#pragma once

#include "conversion/drawing_kind.h"
#include "conversion/helix_geometry.h"
#include "conversion/spring_design.h"
#include "conversion/spring_sheet.h"

#include <string>
#include <string_view>

namespace quelix {

// The template every run starts from unless another is given: its name in the messages,
// and its path, resolved against the current working directory.
inline constexpr std::string_view kTemplateName = "PreData.txt";
inline constexpr std::string_view kTemplatePath = "./PreData.txt";
static_assert(kTemplatePath.ends_with(kTemplateName));

// What a run reads from the window: the output directory and the typed file name, the
// five fields as typed and the winding direction; and the template it starts from, with
// the name the messages call it by.
struct ConvertRequest {
    std::string directory;
    std::string fileName;
    std::string diameter;
    std::string pitch;
    std::string turns = "1";
    std::string diameterIncrement = "0";
    std::string pitchIncrement = "0";
    WindingDirection direction = WindingDirection::Right;
    // What the run writes; the wire model (Wire, Stl) and the sheet need a spring.
    DrawingKind drawing = DrawingKind::CentreLine;
    std::string templatePath = std::string(kTemplatePath);
    std::string templateName = std::string(kTemplateName);
    // The pitch and diameter by rows, "coils:pitch:diameter ...", from the pitch and the
    // diameter fields (spring_profile.h); empty: none. The turns are then the rows' sum.
    std::string profile;
    // A spring's own inputs; left as they are, the run draws the plain helix.
    SpringFields spring;
    // The sheet's paper and texts, read only for DrawingKind::Sheet.
    SheetFields sheet;
};

} // namespace quelix

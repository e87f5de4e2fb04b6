#pragma once

#include "conversion/helix_geometry.h"

#include <string>
#include <string_view>

namespace quelix {

// The template every run starts from, resolved against the current working directory.
inline constexpr std::string_view kTemplatePath = "./PreData.txt";

// What a run reads from the window: the output directory and the typed file name, the
// five fields as typed and the winding direction; and the template it starts from.
struct ConvertRequest {
    std::string directory;
    std::string fileName;
    std::string diameter;
    std::string pitch;
    std::string turns = "1";
    std::string diameterIncrement = "0";
    std::string pitchIncrement = "0";
    WindingDirection direction = WindingDirection::Right;
    std::string templatePath = std::string(kTemplatePath);
};

} // namespace quelix

#pragma once

#include "conversion/drawing_kind.h"
#include "form/captions.h"

#include <array>
#include <string_view>

// What the spring window's Convert writes (出力), as its choice lists it. A new kind of
// drawing is one row here: both windows and springRequest() take their items from it.
namespace quelix::form {

struct SpringOutput {
    DrawingKind kind;
    std::string_view caption;
};

inline constexpr std::array kSpringOutputs = {
    SpringOutput{DrawingKind::CentreLine, caption::kCentreLineOutput},
    SpringOutput{DrawingKind::Wire, caption::kWireDxfOutput},
    SpringOutput{DrawingKind::Stl, caption::kWireStlOutput},
    SpringOutput{DrawingKind::Sheet, caption::kSheetOutput},
};

} // namespace quelix::form

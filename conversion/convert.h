#pragma once

#include "conversion/helix_drawing.h"

#include <functional>
#include <string>
#include <string_view>

namespace quelix {

// The template every run starts from, resolved against the current working directory.
inline constexpr std::string_view kTemplatePath = "./PreData.txt";

// What a run reads from the window: the output directory and the typed file name, the
// five fields as typed and the winding direction.
struct ConvertRequest {
    std::string directory;
    std::string fileName;
    std::string diameter;
    std::string pitch;
    std::string turns = "1";
    std::string diameterIncrement = "0";
    std::string pitchIncrement = "0";
    WindingDirection direction = WindingDirection::Right;
};

struct Message {
    enum class Kind { Refusal, Completion };
    Kind kind;
    std::string text;
};

// Shows one message and returns once the user has seen it.
using MessageSink = std::function<void(const Message&)>;

// One Convert run: composes the output path, checks the template and the fields in
// their fixed order, and writes the template's lines through ENTITIES followed by the
// helix drawing. Every refusal, and the completion, goes to `show` in order. Returns
// whether the drawing was written; when it was not, no file was changed.
bool convert(const ConvertRequest& request, const MessageSink& show);

} // namespace quelix

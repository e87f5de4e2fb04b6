#pragma once

#include "conversion/helix_drawing.h"
#include "conversion/spring_design.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    // A spring's own inputs; left as they are, the run draws the plain helix.
    SpringFields spring;
};

struct Message {
    // A warning tells of a doubtful spring that is drawn all the same.
    enum class Kind { Refusal, Warning, Completion };
    Kind kind;
    std::string text;
};

// Shows one message and returns once the user has seen it.
using MessageSink = std::function<void(const Message&)>;

struct ConvertResult {
    bool written = false; // when false, no file was changed
    std::string outputPath; // the drawing's path; empty when no name was typed
    std::vector<Message> messages; // every message of the run, in the order shown
};

// One Convert run: composes the output path, checks the template and the fields in
// their fixed order, and writes the template's lines through ENTITIES followed by the
// helix drawing (or the spring's, with its warnings told before it is written). Each message goes to `show` as it
// comes, so that a window can show it before the run goes on, and is kept in the result.
ConvertResult convert(const ConvertRequest& request, const MessageSink& show = {});

// The same run with the drawing sent to `drawing` (standard output, for a pipe) instead
// of a file: no name is needed, and the directory and name are not read. A run refused
// after its first bytes were sent leaves them sent.
ConvertResult convertTo(ByteSink& drawing, const ConvertRequest& request, const MessageSink& show = {});

} // namespace quelix

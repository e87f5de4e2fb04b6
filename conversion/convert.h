#pragma once

#include "conversion/byte_sink.h"
#include "conversion/convert_request.h"

#include <functional>
#include <string>
#include <vector>

namespace quelix {

struct Message {
    enum class Kind { Refusal, Completion };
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
// helix drawing. Each message goes to `show` as it comes, so that a window can show it
// before the run goes on, and is kept in the result.
ConvertResult convert(const ConvertRequest& request, const MessageSink& show = {});

// The same run with the drawing sent to `drawing` (standard output, for a pipe) instead
// of a file: no name is needed, and the directory and name are not read. A run refused
// after its first bytes were sent leaves them sent.
ConvertResult convertTo(ByteSink& drawing, const ConvertRequest& request, const MessageSink& show = {});

} // namespace quelix

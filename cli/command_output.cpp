#include "cli/command_output.h"

#include "batch/batch_messages.h"
#include "conversion/drawing_figures.h"
#include "conversion/drawing_kind.h"
#include "conversion/line_writer.h"
#include "conversion/messages.h"
#include "conversion/parameter_reading.h"
#include "conversion/wire_mesh.h"

#include <array>
#include <cstdio>
#include <functional>
#include <ostream>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quelix {
namespace {

class StreamSink final : public ByteSink {
public:
    StreamSink(std::ostream& out, const std::function<bool()>& close)
        : out_(out)
        , close_(close)
    {
    }
    bool write(std::string_view bytes) override
    {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out_);
    }
    // The last bytes may wait in the stream's buffer, and a file system may report a
    // failure only when the file is closed: both are heard of before the run is done.
    bool finish() override
    {
        const bool flushed = static_cast<bool>(out_.flush());
        const bool closed = !close_ || close_();
        return flushed && closed;
    }

private:
    std::ostream& out_;
    const std::function<bool()>& close_;
};

} // namespace

std::string oneLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\t')
            line += "\\t";
        else if (byte < 0x20 || byte == 0x7f) {
            constexpr std::string_view kHex = "0123456789abcdef";
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xf];
        } else
            line += c;
    }
    return line;
}

std::string messageText(const Message& message)
{
    return message.kind == Message::Kind::Warning ? std::string(messages::kWarningPrefix) + message.text : message.text;
}

void printFigures(const ConvertRequest& request, std::ostream& stream, std::string_view prefix)
{
    stream << figureLines(requestFigures(request), prefix);
    stream.flush();
}

Progress::Progress(std::ostream& err, bool shown)
    : err_(err)
    , shown_(shown)
{
}

void Progress::show(std::size_t done, std::size_t total)
{
    if (!shown_)
        return;
    const std::string line = messages::fill(batch_messages::kProgress, {std::to_string(done), std::to_string(total)});
    err_ << '\r' << line << std::flush;
    width_ = line.size();
}

void Progress::wipe()
{
    if (width_ == 0)
        return;
    err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    width_ = 0;
}

int convertToStandardOutput(const ConvertRequest& request, bool figures, const Console& console)
{
    StreamSink sink(console.out, console.closeOut);
    const ConvertResult result = convertTo(sink, request, [&](const Message& message) {
        console.out.flush();
        console.err << oneLine(messageText(message)) << std::endl;
    });
    // The figures keep out of the drawing's way.
    if (result.written && figures)
        printFigures(request, console.err);
    return result.written ? kExitWritten : kExitRefused;
}

int convertToFile(const ConvertRequest& request, bool figures, const Console& console)
{
    const ConvertResult result = convert(request, [&](const Message& message) {
        std::ostream& stream = message.kind == Message::Kind::Completion ? console.out : console.err;
        stream << oneLine(messageText(message)) << std::endl;
    });
    if (result.written)
        console.out << oneLine(result.outputPath) << std::endl;
    if (result.written && figures)
        printFigures(request, console.out);
    return result.written ? kExitWritten : kExitRefused;
}

#ifndef _WIN32
// The descriptor is then held on /dev/null, opened for reading, so that no file opened
// later takes its number and any later write to it fails as the closed one would.
bool closeStandardOutput()
{
    const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    const bool closed = ::close(STDOUT_FILENO) == 0;
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0 && nothing != STDOUT_FILENO) {
        static_cast<void>(::dup2(nothing, STDOUT_FILENO));
        ::close(nothing);
    }
    return flushed && closed;
}
#endif

} // namespace quelix

#pragma once

#include "conversion/byte_sink.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace quelix {

// The longest text formatNumber writes: "-2.2250738585072014e-308".
inline constexpr std::size_t kLongestNumber = 24;

// Writes `value` at `out` in its shortest decimal form that reads back as the same double
// (std::to_chars), and returns the end of it. A negative zero is
// written as 0: it is zero to every reader, and "-0" would only puzzle a user. A value that
// has no decimal text (inf, nan) is written as nothing and gives nullptr. `out` has room
// for kLongestNumber characters.
inline char* formatNumber(char* out, double value)
{
    if (!std::isfinite(value))
        return nullptr;
    if (value == 0.0)
        value = 0.0;
    const auto [end, error] = std::to_chars(out, out + kLongestNumber, value);
    return error == std::errc{} ? end : nullptr;
}

// Writes the lines of a drawing, each ended in CR LF, through a fixed buffer, so that
// memory stays the same however long the drawing is. A failed sink is remembered and
// nothing more is sent to it; so is a number that has no decimal text (inf, nan),
// which is written as nothing so that no reader takes it for a coordinate.
class LineWriter {
public:
    explicit LineWriter(ByteSink& sink)
        : sink_(sink)
    {
    }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Bytes of the current line, as they are.
    void write(std::string_view bytes);
    void endLine() { write("\r\n"); }
    void line(std::string_view text)
    {
        write(text);
        endLine();
    }
    // A number in its shortest decimal form that reads back as the same double.
    void writeNumber(double value);
    void numberLine(double value)
    {
        writeNumber(value);
        endLine();
    }

    // Sends what is buffered; false when the sink failed at any point.
    bool flush();
    bool nonFiniteWritten() const { return nonFiniteWritten_; }
    // For bytes formatted elsewhere in which a number was written as nothing.
    void noteNonFiniteWritten() { nonFiniteWritten_ = true; }
    bool ok() const { return !sinkFailed_ && !nonFiniteWritten_; }

private:
    void send(std::string_view bytes);

    static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
    ByteSink& sink_;
    std::array<char, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool sinkFailed_ = false;
    bool nonFiniteWritten_ = false;
};

} // namespace quelix

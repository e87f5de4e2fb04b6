#include "conversion/line_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace quelix {

void LineWriter::send(std::string_view bytes)
{
    if (!sinkFailed_ && !bytes.empty() && !sink_.write(bytes))
        sinkFailed_ = true;
}

void LineWriter::write(std::string_view bytes)
{
    if (bytes.size() > kBufferSize - used_) {
        flush();
        if (bytes.size() >= kBufferSize) {
            send(bytes);
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
}

void LineWriter::writeNumber(double value)
{
    if (!std::isfinite(value)) {
        nonFiniteWritten_ = true;
        return;
    }
    // A negative zero is zero to every reader; "-0" would only puzzle a user.
    if (value == 0.0)
        value = 0.0;
    constexpr std::size_t kLongestDouble = 32;
    if (kBufferSize - used_ < kLongestDouble)
        flush();
    const auto result = std::to_chars(buffer_.data() + used_, buffer_.data() + kBufferSize, value);
    used_ = static_cast<std::size_t>(result.ptr - buffer_.data());
}

bool LineWriter::flush()
{
    send(std::string_view(buffer_.data(), used_));
    used_ = 0;
    return !sinkFailed_;
}

} // namespace quelix

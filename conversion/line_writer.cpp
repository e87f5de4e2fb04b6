#include "conversion/line_writer.h"

#include <cstring>

namespace quelix {

void LineWriter::send(std::string_view bytes)
{
    if (!sinkFailed_ && !bytes.empty() && !sink_.write(bytes))
        sinkFailed_ = true;
}

void LineWriter::write(std::string_view bytes)
{
    // An empty view may hold no pointer at all, which memcpy must not be given.
    if (bytes.empty())
        return;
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
    if (kBufferSize - used_ < kLongestNumber)
        flush();
    char* const end = formatNumber(buffer_.data() + used_, value);
    if (end == nullptr) {
        nonFiniteWritten_ = true;
        return;
    }
    used_ = static_cast<std::size_t>(end - buffer_.data());
}

bool LineWriter::flush()
{
    send(std::string_view(buffer_.data(), used_));
    used_ = 0;
    return !sinkFailed_;
}

} // namespace quelix

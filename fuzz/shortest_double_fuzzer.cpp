// The drawing's numbers against std::to_chars: every 8 bytes of input are a double, and
// our shortest-double formatter must write exactly the text std::to_chars writes for it.
#include "conversion/shortest_double.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (; size >= sizeof(double); data += sizeof(double), size -= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        if (!std::isfinite(value))
            continue;
        char expected[32];
        char actual[32];
        const std::string_view standard(expected, std::to_chars(expected, expected + sizeof expected, value).ptr);
        const std::string_view ours(actual, quelix::writeShortestDouble(actual, value));
        if (ours != standard) {
            // The message is a courtesy; the abort is what libFuzzer acts on.
            static_cast<void>(std::fprintf(stderr, "std::to_chars wrote %.*s, we wrote %.*s\n",
                static_cast<int>(standard.size()), standard.data(), static_cast<int>(ours.size()), ours.data()));
            std::abort();
        }
    }
    return 0;
}

#pragma once

#include <array>
#include <cstdint>

namespace quelix {

// A character and how code page 932 writes it: one byte (below 0x100) or two.
struct CodePage932Pair {
    std::uint16_t codePoint;
    std::uint16_t bytes;
};

// Every character beyond ASCII that code page 932 writes, in the order of the characters
// (written by tools/make_code_page_932_table.py).
extern const std::array<CodePage932Pair, 9280> kCodePage932Pairs;

} // namespace quelix

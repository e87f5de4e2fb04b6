#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelix {

// Text in code page 932, the Shift-JIS that Japanese Windows and its spreadsheets write,
// as UTF-8; nothing when the bytes are not text in that code page. Each platform has
// its own converter: glibc's iconv, or Windows' own code page tables.
std::optional<std::string> codePage932ToUtf8(std::string_view bytes);

// The one or two bytes that code page 932 writes for a character; nothing when the code
// page has no such character (no best fit: ² is not written as 2).
std::optional<std::string> codePage932Character(char32_t codePoint);

} // namespace quelix

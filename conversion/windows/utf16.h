#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelix::windows {

// Text is UTF-8 inside the program and UTF-16 at the Windows API. A sequence that is
// not valid in its encoding becomes U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The length of the longest start of `utf8` that ends on a character boundary, so that
// text arriving in pieces is converted only in whole characters.
std::size_t wholeUtf8Prefix(std::string_view utf8);

} // namespace quelix::windows

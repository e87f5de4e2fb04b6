#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelix::win32 {

// Text is UTF-8 inside the program and UTF-16 at the Windows API. A sequence that is
// not valid in its encoding becomes U+FFFD.
std::wstring widen(std::string_view utf8);
// A path for the Windows API: UTF-8, or when its bytes are not UTF-8 (a name from a
// table saved in Shift-JIS, say), text in the system's ANSI code page, as Windows' own
// byte-string functions would take it.
std::wstring widenPath(std::string_view path);
std::string narrow(std::wstring_view utf16);

// The length of the longest start of `utf8` that ends on a character boundary, so that
// text arriving in pieces is converted only in whole characters.
std::size_t wholeUtf8Prefix(std::string_view utf8);

} // namespace quelix::win32

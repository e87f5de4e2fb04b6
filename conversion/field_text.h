#pragma once

#include <string>
#include <string_view>

namespace quelix {

// A field's text as the number rule should see it. A Japanese input method left on
// types full-width forms ("１０", "12．5", "－３"); no one means anything but the ASCII
// characters by them, so the full-width forms U+FF01 to U+FF5E become their ASCII
// counterparts and the ideographic space U+3000 a space. Every other byte, valid UTF-8
// or not, passes through unchanged.
std::string foldFullWidth(std::string_view text);

// The text without the spaces and tabs around it.
std::string_view trimBlanks(std::string_view text);

} // namespace quelix

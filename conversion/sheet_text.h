#pragma once

#include <string>
#include <string_view>

namespace quelix {

// UTF-8 text as a DXF text line of the shipped template's code page (ANSI_932): each
// character that code page 932 has in its bytes, any other as the DXF escape \U+XXXX,
// which readers decode whatever the code page. Control characters (a line break would
// end the DXF line) become spaces, and bytes that are not UTF-8 "?".
std::string codePage932Text(std::string_view utf8);

// How wide a text of `height` is drawn, roughly: a full-width character as wide as the
// text is high, any other two thirds of that. Enough to keep a text inside its cell.
double estimatedTextWidth(std::string_view utf8, double height);

} // namespace quelix

// Text at the Windows API: UTF-8 in the program, UTF-16 for Windows.
#include "conversion/windows/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace quelix {
namespace {

TEST(Utf16, RoundTripsJapaneseAndCharactersBeyondTheBasicPlane)
{
    for (const std::string text : {"", "helix", "出力フォルダ\\ばね.dxf", "\xF0\x9F\x8C\x80 spiral"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(win32::narrow(win32::widen(text)), text);
    }
    EXPECT_EQ(win32::widen("\xF0\x9F\x8C\x80").size(), 2u); // a surrogate pair
}

// A console is given whole characters only; the rest waits for the next bytes.
TEST(Utf16, APieceOfTextEndsOnACharacterBoundary)
{
    // あ is E3 81 82; U+1F300 is F0 9F 8C 80.
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xE3\x81\x82", 3},
        {"\xE3", 0},
        {"\xE3\x81", 0},
        {"x\xE3\x81", 1},
        {"\xE3\x81\x82\xE3", 3},
        {"\xF0\x9F\x8C", 0},
        {"\xF0\x9F\x8C\x80", 4},
        {"ok\n", 3},
    };
    for (const auto& [text, whole] : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(win32::wholeUtf8Prefix(text), whole);
    }
}

} // namespace
} // namespace quelix

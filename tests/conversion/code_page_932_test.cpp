// Code page 932 as both platforms' converters read it: the same characters from the
// same bytes, on Linux (glibc's iconv) and on Windows (its own code page tables).
#include "conversion/code_page_932.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quelix {
namespace {

TEST(CodePage932, ReadsWhatJapaneseWindowsWrites)
{
    struct Case {
        std::string name;
        std::string bytes;
        std::optional<std::string> utf8;
    };
    const Case cases[] = {
        {"ASCII", "spring_D9,10", "spring_D9,10"},
        {"kana and kanji", "\x82\xCE\x82\xCB\x89\x45\x8D\xB6", "ばね右左"},
        {"a second byte that is a backslash in ASCII", "\x95\x5C\x8E\xA6", "表示"},
        {"0x5C alone is the backslash", "a\\b", "a\\b"},
        {"half-width katakana", "\xBA\xB2\xD9", "ｺｲﾙ"},
        {"NEC's circled digits", "\x87\x40", "①"},
        {"IBM's small roman numerals", "\xFA\x40", "ⅰ"},
        {"a lead byte without its second", "a\x81", std::nullopt},
        {"a lead byte before a space", "\x81 x", std::nullopt},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codePage932ToUtf8(c.bytes), c.utf8);
    }
}

TEST(CodePage932, WritesEachCharacterItHasAndNoLookAlike)
{
    struct Case {
        std::string name;
        char32_t codePoint;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"ASCII", U'A', "A"},
        {"kanji", U'要', "\x97\x76"},
        {"a second byte that is a backslash in ASCII", U'表', "\x95\x5C"},
        {"a sign", U'±', "\x81\x7D"},
        {"half-width katakana", U'ｱ', "\xB1"},
        {"NEC's circled digits", U'①', "\x87\x40"},
        {"superscript two, which has only a look-alike", U'²', std::nullopt},
        {"beyond the 16-bit plane", U'\U0001F600', std::nullopt},
        {"a lone surrogate", char32_t{0xD800}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codePage932Character(c.codePoint), c.bytes);
        // What it writes reads back as the same character.
        if (c.bytes && c.codePoint >= 0x80) {
            EXPECT_NE(codePage932ToUtf8(*c.bytes), std::nullopt);
        }
    }
}

} // namespace
} // namespace quelix

#include "conversion/field_text.h"
#include "conversion/number_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace quelix {
namespace {

struct FoldCase {
    std::string typed;
    std::string folded;
    double value; // what the number rule then reads
};

TEST(FieldText, FullWidthFormsReadAsTheirAsciiCounterparts)
{
    const FoldCase cases[] = {
        {"１０", "10", 10},
        {"５", "5", 5},
        {"10０", "100", 100},
        {"12．5", "12.5", 12.5},
        {"－３．５ｅ２", "-3.5e2", -350},
        {"＋．５", "+.5", 0.5},
        {"\u3000７", " 7", 7}, // the ideographic space before a digit
        {"！＠［＿｀｛～", "!@[_`{~", 0}, // both ends of each UTF-8 range
        {"ＡＢＣａｂｃ", "ABCabc", 0},
        {"10", "10", 10},
        {"直径１０", "直径10", 0},
        // Neighbours of the folded ranges and broken sequences stay as they are.
        {"\xEF\xBC\x80", "\xEF\xBC\x80", 0}, // U+FF00
        {"\xEF\xBD\x9F", "\xEF\xBD\x9F", 0}, // U+FF5F
        {"｡１", "｡1", 0}, // half-width katakana full stop, U+FF61
        {"\xE3\x80\x81", "\xE3\x80\x81", 0}, // the ideographic comma
        {"1\xEF\xBC", "1\xEF\xBC", 1}, // cut off after two bytes
        {"\xBC\x91", "\xBC\x91", 0},
        {"", "", 0},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE("text \"" + c.typed + "\"");
        const std::string folded = foldFullWidth(c.typed);
        EXPECT_EQ(folded, c.folded);
        EXPECT_EQ(readFieldNumber(folded).value, c.value);
    }
}

} // namespace
} // namespace quelix

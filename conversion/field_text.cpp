#include "conversion/field_text.h"

namespace quelix {

std::string foldFullWidth(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Every character folded here is three bytes long in UTF-8.
        if (pos + 3 <= text.size()) {
            const auto lead = static_cast<unsigned char>(text[pos]);
            const auto second = static_cast<unsigned char>(text[pos + 1]);
            const auto third = static_cast<unsigned char>(text[pos + 2]);
            // U+FF01 to U+FF3F: EF BC 81 to EF BC BF; U+FF40 to U+FF5E: EF BD 80 to EF BD 9E.
            if (lead == 0xEF && second == 0xBC && third >= 0x81 && third <= 0xBF) {
                folded.push_back(static_cast<char>(third - 0x81 + '!'));
                pos += 3;
                continue;
            }
            if (lead == 0xEF && second == 0xBD && third >= 0x80 && third <= 0x9E) {
                folded.push_back(static_cast<char>(third - 0x80 + '`'));
                pos += 3;
                continue;
            }
            if (lead == 0xE3 && second == 0x80 && third == 0x80) {
                folded.push_back(' ');
                pos += 3;
                continue;
            }
        }
        folded.push_back(text[pos]);
        ++pos;
    }
    return folded;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace quelix

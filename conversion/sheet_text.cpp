#include "conversion/sheet_text.h"

#include "conversion/code_page_932_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace quelix {
namespace {

// The code point at the start of `text` and its length in bytes; nullopt for bytes that
// are not UTF-8 (the length is then 1).
struct Decoded {
    std::optional<char32_t> codePoint;
    std::size_t length = 1;
};

Decoded decodeOne(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1FU;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0FU;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07U;
    } else
        return {};
    if (text.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        code = (code << 6U) | (byte(i) & 0x3FU);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not text.
    constexpr std::array<char32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return {};
    return {code, length};
}

std::optional<std::uint16_t> codePage932Bytes(char32_t code)
{
    if (code > 0xFFFF)
        return std::nullopt;
    const auto found = std::lower_bound(kCodePage932Pairs.begin(), kCodePage932Pairs.end(), code,
        [](const CodePage932Pair& pair, char32_t value) { return pair.codePoint < value; });
    if (found == kCodePage932Pairs.end() || found->codePoint != code)
        return std::nullopt;
    return found->bytes;
}

bool fullWidth(char32_t code)
{
    return code >= 0x1100 && !(code >= 0xFF61 && code <= 0xFF9F);
}

} // namespace

std::string codePage932Text(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded decoded = decodeOne(utf8);
        utf8.remove_prefix(decoded.length);
        if (!decoded.codePoint) {
            out += '?';
            continue;
        }
        const char32_t code = *decoded.codePoint;
        if (code < 0x20 || code == 0x7F)
            out += ' ';
        else if (code < 0x80)
            out += static_cast<char>(code);
        else if (const auto bytes = codePage932Bytes(code)) {
            if (*bytes > 0xFF)
                out += static_cast<char>(*bytes >> 8U);
            out += static_cast<char>(*bytes & 0xFFU);
        } else if (code <= 0xFFFF) {
            constexpr std::string_view kHex = "0123456789ABCDEF";
            out += "\\U+";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(code >> static_cast<unsigned>(shift)) & 0xFU];
        } else
            out += '?'; // \U+ has four digits: beyond them no reader can be told the character
    }
    return out;
}

double estimatedTextWidth(std::string_view utf8, double height)
{
    double width = 0.0;
    while (!utf8.empty()) {
        const Decoded decoded = decodeOne(utf8);
        utf8.remove_prefix(decoded.length);
        width += decoded.codePoint && fullWidth(*decoded.codePoint) ? height : height * 2.0 / 3.0;
    }
    return width;
}

} // namespace quelix

#include "conversion/code_page_932.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace quelix {

std::optional<std::string> codePage932ToUtf8(std::string_view bytes)
{
    // glibc's CP932 is Microsoft's table (NEC and IBM extensions, 0x5C as the yen sign's
    // byte read as a backslash), not the JIS standard's SHIFT_JIS.
    iconv_t converter = ::iconv_open("UTF-8", "CP932");
    // iconv_open says it failed with (iconv_t)-1; errno is set only then.
    if (converter == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr)
        return std::nullopt;
    std::string utf8(bytes.size() * 3 / 2 + 4, '\0');
    char* in = const_cast<char*>(bytes.data()); // iconv's signature; it does not write there
    std::size_t inLeft = bytes.size();
    std::size_t done = 0;
    bool valid = true;
    while (inLeft > 0) {
        char* out = utf8.data() + done;
        std::size_t outLeft = utf8.size() - done;
        const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
        done = utf8.size() - outLeft;
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno != E2BIG) {
            valid = false; // EILSEQ or EINVAL: not a character of the code page, or cut short
            break;
        }
        utf8.resize(utf8.size() * 2);
    }
    ::iconv_close(converter);
    if (!valid)
        return std::nullopt;
    utf8.resize(done);
    return utf8;
}

std::optional<std::string> codePage932Character(char32_t codePoint)
{
    // glibc's wchar_t is UTF-32, so one wide character is the whole character.
    iconv_t converter = ::iconv_open("CP932", "WCHAR_T");
    if (converter == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr)
        return std::nullopt;
    wchar_t wide = static_cast<wchar_t>(codePoint);
    char* in = reinterpret_cast<char*>(&wide); // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast): iconv's bytes
    std::size_t inLeft = sizeof wide;
    std::array<char, 8> bytes{};
    char* out = bytes.data();
    std::size_t outLeft = bytes.size();
    const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    return std::string(bytes.data(), bytes.size() - outLeft);
}

} // namespace quelix

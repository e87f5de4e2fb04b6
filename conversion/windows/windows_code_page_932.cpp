#include "conversion/code_page_932.h"

#include "conversion/windows/utf16.h"

#include <windows.h>

#include <array>

namespace quelix {
namespace {
constexpr UINT kCodePage932 = 932;
} // namespace

std::optional<std::string> codePage932ToUtf8(std::string_view bytes)
{
    if (bytes.empty())
        return std::string();
    const int size = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS: a byte that is no character fails the whole text rather than
    // becoming a default character.
    const int length = ::MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring utf16(static_cast<std::size_t>(length), L'\0');
    if (::MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, bytes.data(), size, utf16.data(), length) != length)
        return std::nullopt;
    return win32::narrow(utf16);
}

std::optional<std::string> codePage932Character(char32_t codePoint)
{
    // Code page 932 has no character beyond the 16-bit plane, nor a lone surrogate.
    if (codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint < 0xE000))
        return std::nullopt;
    const wchar_t wide = static_cast<wchar_t>(codePoint);
    std::array<char, 4> bytes{};
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS: a character the code page lacks is not written as a look-alike.
    const int length = ::WideCharToMultiByte(kCodePage932, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes.data(),
        static_cast<int>(bytes.size()), nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return std::nullopt;
    return std::string(bytes.data(), static_cast<std::size_t>(length));
}

} // namespace quelix

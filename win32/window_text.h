#pragma once

#include "conversion/windows/utf16.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>

// Texts between the program's UTF-8 and the windows' UTF-16.
namespace quelix::win32_ui {

// A UTF-8 text (a caption of form/, a message) as a window takes it.
inline std::wstring wide(std::string_view utf8)
{
    return quelix::win32::widen(std::string(utf8));
}

// A window's text, whole.
inline std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Puts `text` on the clipboard as Unicode text, for `owner`; false where the clipboard
// would not take it.
inline bool copyText(HWND owner, const std::wstring& text)
{
    if (::OpenClipboard(owner) == FALSE)
        return false;
    ::EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    bool copied = false;
    if (const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* locked = ::GlobalLock(memory)) {
            std::memcpy(locked, text.c_str(), bytes);
            ::GlobalUnlock(memory);
            copied = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        // The clipboard owns the memory once it took it.
        if (!copied)
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
    return copied;
}

} // namespace quelix::win32_ui

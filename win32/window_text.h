#pragma once

#include "conversion/convert.h"
#include "conversion/windows/utf16.h"
#include "form/form_request.h"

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
// would not take it. Another program (a clipboard viewer, one reading what was copied)
// may hold the clipboard for a moment: it is asked again for half a second.
inline bool copyText(HWND owner, const std::wstring& text)
{
    bool opened = false;
    for (int attempt = 0; attempt < 25 && !opened; ++attempt) {
        opened = ::OpenClipboard(owner) != FALSE;
        if (!opened)
            ::Sleep(20);
    }
    if (!opened)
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

// Shows the focus ring and the menus' access keys from the start: Windows hides them until a
// key is pressed, so a window opened by mouse shows no sign of where typing goes.
inline void showKeyboardCues(HWND window)
{
    ::SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

// Shows a run's message in a box titled `title`, with the icon form::messageIcon() gives it.
inline void showMessage(HWND owner, const Message& message, const wchar_t* title)
{
    const UINT icon
        = form::messageIcon(message.kind) == form::MessageIcon::Information ? MB_ICONINFORMATION : MB_ICONWARNING;
    ::MessageBoxW(owner, wide(message.text).c_str(), title, MB_OK | icon);
}

} // namespace quelix::win32_ui

#pragma once

#include <windows.h>

// The DPI and the fonts both windows lay themselves out with, on every Windows: the
// functions of newer Windows are looked up, and where they are missing the system's DPI
// is used and does not change.
namespace quelix::win32_ui {

UINT dpiOf(HWND window);
// The system's message font at `dpi`; `bold` for its bold face.
HFONT messageFont(UINT dpi, bool bold = false);
// The window rectangle for a client rectangle, at `dpi`.
void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, bool hasMenu, UINT dpi);
int systemMetric(int index, UINT dpi);
// Moves and sizes `window` to the rectangle WM_DPICHANGED suggests in its lParam.
void takeSuggestedRect(HWND window, LPARAM suggestedRect);
// Moves and sizes `window` beside its owner `owner`, inside the owner's monitor's work
// area, as form::placeBesideAvoiding() says: `width` × `height` wanted, never less than
// `minWidth` × `minHeight` (frames included, at `dpi`); it overlaps the owner, or another
// window of the program on screen, only where the screen has no room beside it.
void placeBesideOwner(HWND window, HWND owner, SIZE size, SIZE minimum, UINT dpi);

} // namespace quelix::win32_ui

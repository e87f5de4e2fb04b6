#include "win32/window_metrics.h"

#include "form/preview_layout.h"

#include <vector>

namespace quelix::win32_ui {
namespace {

template <typename Function> Function user32Function(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// The program's other windows on screen (the form, beside whose spring window a
// preview opens), which a new window covers only where no side has room.
struct OtherWindows {
    HWND window;
    HWND owner;
    std::vector<form::ScreenRect> rects;
};

// A named callback, not a lambda: a lambda converts to a plain function pointer,
// which on 32-bit Windows lacks the stdcall convention WNDENUMPROC asks for.
BOOL CALLBACK collectOtherWindow(HWND other, LPARAM data)
{
    auto& found = *reinterpret_cast<OtherWindows*>(data);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(other, GWL_STYLE));
    if (other != found.window && other != found.owner && ::IsWindowVisible(other) != FALSE
        && (style & WS_CAPTION) == WS_CAPTION) {
        RECT rect{};
        ::GetWindowRect(other, &rect);
        found.rects.push_back({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
    }
    return TRUE;
}

} // namespace

UINT dpiOf(HWND window)
{
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = user32Function<GetDpiForWindow>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr)
        return getDpiForWindow(window);
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

HFONT messageFont(UINT dpi, bool bold)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    using SystemParametersInfoForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto forDpi = user32Function<SystemParametersInfoForDpi>("SystemParametersInfoForDpi");
    if (forDpi != nullptr) {
        forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    } else {
        // The font at the system's DPI, scaled to the window's.
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        const UINT systemDpi = dpiOf(nullptr);
        metrics.lfMessageFont.lfHeight = ::MulDiv(
            metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi == 0 ? 96 : systemDpi));
    }
    if (bold)
        metrics.lfMessageFont.lfWeight = FW_BOLD;
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, bool hasMenu, UINT dpi)
{
    using AdjustWindowRectExForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto forDpi = user32Function<AdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
    if (forDpi == nullptr || forDpi(&rect, style, hasMenu ? TRUE : FALSE, exStyle, dpi) == 0)
        ::AdjustWindowRectEx(&rect, style, hasMenu ? TRUE : FALSE, exStyle);
}

int systemMetric(int index, UINT dpi)
{
    using GetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto forDpi = user32Function<GetSystemMetricsForDpi>("GetSystemMetricsForDpi");
    return forDpi != nullptr ? forDpi(index, dpi) : ::MulDiv(::GetSystemMetrics(index), static_cast<int>(dpi), 96);
}

void takeSuggestedRect(HWND window, LPARAM suggestedRect)
{
    const RECT* suggested = reinterpret_cast<const RECT*>(suggestedRect);
    ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
        suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void placeBesideOwner(HWND window, HWND owner, SIZE size, SIZE minimum, UINT dpi)
{
    RECT form{};
    ::GetWindowRect(owner, &form);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    OtherWindows others{window, owner, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), collectOtherWindow, reinterpret_cast<LPARAM>(&others));
    const form::ScreenRect placed = form::placeBesideAvoiding(
        {form.left, form.top, form.right - form.left, form.bottom - form.top}, others.rects, size.cx, size.cy,
        minimum.cx, minimum.cy, {work.left, work.top, work.right - work.left, work.bottom - work.top},
        ::MulDiv(form::kBesideGapPixels, static_cast<int>(dpi), 96));
    ::SetWindowPos(
        window, nullptr, placed.left, placed.top, placed.width, placed.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace quelix::win32_ui

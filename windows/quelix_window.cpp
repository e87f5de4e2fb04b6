#include "windows/quelix_window.h"

#include "conversion/windows/utf16.h"
#include "windows/control_ids.h"

#include <commctrl.h>

#include <algorithm>

namespace quelix::windows {
namespace {

using win32::narrow;
using win32::widen;

// The form's size and its controls, in twips as it was drawn; a control's place on the
// screen is its twips × DPI / 1440.
constexpr int kClientWidthTwips = 6135;
constexpr int kClientHeightTwips = 6015;

enum class Kind { Label, Edit, Button, DefaultButton, Frame, Option, DriveList, DirectoryList };

struct FormControl {
    int id;
    Kind kind;
    const wchar_t* text;
    int left, top, width, height; // twips; an option's place is relative to its frame
};

// In the order of the form's tab indexes: the window's Z order, which is the keyboard
// order. Convert, at tab index 0, has the focus when the window opens.
constexpr FormControl kControls[] = {
    {kConvertButtonId, Kind::DefaultButton, L"変\u3000換", 1440, 5280, 1215, 495},
    {kExitButtonId, Kind::Button, L"終\u3000了", 3360, 5280, 1215, 495},
    {kDriveListId, Kind::DriveList, L"", 120, 120, 2775, 300},
    {kDiameterCaptionId, Kind::Label, L"直径", 3120, 720, 615, 255},
    {kDiameterEditId, Kind::Edit, L"", 4200, 600, 1695, 375},
    {kFileNameCaptionId, Kind::Label, L"出力ファイル名", 120, 4320, 1215, 255},
    {kFileNameEditId, Kind::Edit, L"", 120, 4680, 3015, 375},
    {kDirectoryListId, Kind::DirectoryList, L"", 240, 480, 2775, 3660},
    {kPitchCaptionId, Kind::Label, L"ピッチ", 3120, 1200, 615, 255},
    {kPitchEditId, Kind::Edit, L"", 4200, 1080, 1695, 375},
    {kTurnsCaptionId, Kind::Label, L"巻数", 3120, 1680, 615, 255},
    {kTurnsEditId, Kind::Edit, L"1", 4200, 1560, 1695, 375},
    {kDirectionFrameId, Kind::Frame, L"巻方向", 3600, 2040, 1455, 1095},
    {kRightHandedOptionId, Kind::Option, L"右", 480, 360, 615, 180},
    {kLeftHandedOptionId, Kind::Option, L"左", 480, 720, 735, 180},
    {kDiameterIncrementCaptionId, Kind::Label, L"径増分", 3120, 3360, 855, 255},
    {kPitchIncrementCaptionId, Kind::Label, L"ピッチ増分", 3120, 3840, 855, 255},
    {kDiameterIncrementEditId, Kind::Edit, L"0", 4080, 3240, 1695, 375},
    {kPitchIncrementEditId, Kind::Edit, L"0", 4080, 3720, 1695, 375},
};

const FormControl& formControlOf(int id)
{
    return *std::find_if(std::begin(kControls), std::end(kControls), [id](const FormControl& c) { return c.id == id; });
}

// The drop-down part of the drive list, below its 300 twips.
constexpr int kDriveDropDownTwips = 2400;

int scaled(int twips, UINT dpi)
{
    return ::MulDiv(twips, static_cast<int>(dpi), 1440);
}

// Functions of newer Windows, looked up so that the program still starts where they
// are missing (then the DPI is the system's and does not change).
template <typename Function> Function user32Function(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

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

// The system's message font at `dpi`.
HFONT messageFont(UINT dpi)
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
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi)
{
    using AdjustWindowRectExForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto forDpi = user32Function<AdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
    if (forDpi == nullptr || forDpi(&rect, style, FALSE, exStyle, dpi) == 0)
        ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

std::unique_ptr<QuelixWindow> QuelixWindow::create(HINSTANCE instance, std::wstring startDirectory)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &QuelixWindow::windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClassName;
    if (::RegisterClassExW(&windowClass) == 0)
        return nullptr;

    std::unique_ptr<QuelixWindow> window(new QuelixWindow(std::move(startDirectory)));
    // The size is set once the window knows its monitor's DPI.
    const HWND created = ::CreateWindowExW(kWindowExStyle, kWindowClassName, kWindowTitle, kWindowStyle, CW_USEDEFAULT,
        CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, window.get());
    if (created == nullptr)
        return nullptr;
    return window;
}

QuelixWindow::QuelixWindow(std::wstring startDirectory)
    : startDirectory_(std::move(startDirectory))
{
}

QuelixWindow::~QuelixWindow()
{
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    if (font_ != nullptr)
        ::DeleteObject(font_);
}

LRESULT CALLBACK QuelixWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<QuelixWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<QuelixWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return ::DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = self->handle(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
    }
    return result;
}

LRESULT QuelixWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        createControls();
        layOut(dpiOf(window_));
        return 0;
    case WM_DPICHANGED: {
        layOut(HIWORD(wParam));
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
            suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back to where it was.
        if (LOWORD(wParam) == WA_INACTIVE) {
            lastFocus_ = ::GetFocus();
        } else {
            ::SetFocus(lastFocus_ != nullptr && ::IsChild(window_, lastFocus_)
                    ? lastFocus_
                    : ::GetDlgItem(window_, kConvertButtonId));
        }
        return 0;
    case DM_GETDEFID:
        // Enter in a field presses Convert, as the form's default button.
        return MAKELRESULT(kConvertButtonId, DC_HASDEFID);
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kConvertButtonId:
            if (HIWORD(wParam) == BN_CLICKED)
                convertClicked();
            return 0;
        case kExitButtonId:
            if (HIWORD(wParam) == BN_CLICKED)
                exitClicked();
            return 0;
        case kDriveListId:
            if (HIWORD(wParam) == CBN_SELCHANGE)
                driveChanged();
            return 0;
        case kDirectoryListId:
            if (HIWORD(wParam) == LBN_DBLCLK)
                directoryList_->openSelected();
            return 0;
        default:
            return 0;
        }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}

void QuelixWindow::createControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    for (const FormControl& formControl : kControls) {
        const wchar_t* className = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (formControl.kind) {
        case Kind::Label:
            style |= SS_LEFT | SS_NOPREFIX;
            break;
        case Kind::Edit:
            className = L"EDIT";
            style |= WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case Kind::Button:
            className = L"BUTTON";
            style |= WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON;
            break;
        case Kind::DefaultButton:
            className = L"BUTTON";
            style |= WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
            break;
        case Kind::Frame:
            className = L"BUTTON";
            style |= BS_GROUPBOX | WS_GROUP;
            break;
        case Kind::Option:
            // The two options are one group: the first starts it, the arrow keys move
            // within it, and each is a tab stop as on the form.
            className = L"BUTTON";
            style |= WS_TABSTOP | BS_AUTORADIOBUTTON | (formControl.id == kRightHandedOptionId ? WS_GROUP : 0);
            break;
        case Kind::DriveList:
            className = L"COMBOBOX";
            style |= WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST;
            break;
        case Kind::DirectoryList:
            className = L"LISTBOX";
            style |= WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        }
        ::CreateWindowExW(exStyle, className, formControl.text, style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(formControl.id)), instance, nullptr);
    }
    ::SendDlgItemMessageW(window_, kRightHandedOptionId, BM_SETCHECK, BST_CHECKED, 0);

    driveList_ = std::make_unique<DriveList>(::GetDlgItem(window_, kDriveListId));
    directoryList_ = std::make_unique<DirectoryList>(::GetDlgItem(window_, kDirectoryListId));
    directoryList_->setPath(startDirectory_);
    driveList_->fill(directoryList_->path());
    lastFocus_ = ::GetDlgItem(window_, kConvertButtonId);
}

void QuelixWindow::layOut(UINT dpi)
{
    const HFONT font = messageFont(dpi);
    const HDC dc = ::GetDC(window_);
    const HGDIOBJ previousFont = ::SelectObject(dc, font);
    using GetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto metricsForDpi = user32Function<GetSystemMetricsForDpi>("GetSystemMetricsForDpi");
    const int checkWidth = metricsForDpi != nullptr
        ? metricsForDpi(SM_CXMENUCHECK, dpi)
        : ::MulDiv(::GetSystemMetrics(SM_CXMENUCHECK), static_cast<int>(dpi), 96);
    SIZE blank{};
    ::GetTextExtentPoint32W(dc, L" ", 1, &blank);

    const FormControl& frame = formControlOf(kDirectionFrameId);
    for (const FormControl& formControl : kControls) {
        const HWND handle = ::GetDlgItem(window_, formControl.id);
        int left = scaled(formControl.left + (formControl.kind == Kind::Option ? frame.left : 0), dpi);
        int top = scaled(formControl.top + (formControl.kind == Kind::Option ? frame.top : 0), dpi);
        int width = scaled(formControl.width, dpi);
        int height = scaled(formControl.height + (formControl.kind == Kind::DriveList ? kDriveDropDownTwips : 0), dpi);
        // Captions grow to their text where the font needs more room than the form gave them.
        if (formControl.kind == Kind::Label || formControl.kind == Kind::Option) {
            const std::wstring text = formControl.text;
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            const int needed = extent.cx + (formControl.kind == Kind::Option ? checkWidth + blank.cx : 0);
            width = std::max(width, needed);
            height = std::max(height, static_cast<int>(extent.cy));
        }
        ::SetWindowPos(handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::InvalidateRect(handle, nullptr, TRUE);
    }
    ::SelectObject(dc, previousFont);
    ::ReleaseDC(window_, dc);
    if (font_ != nullptr)
        ::DeleteObject(font_);
    font_ = font;

    RECT frameRect{0, 0, scaled(kClientWidthTwips, dpi), scaled(kClientHeightTwips, dpi)};
    adjustWindowRect(frameRect, kWindowStyle, kWindowExStyle, dpi);
    ::SetWindowPos(window_, nullptr, 0, 0, frameRect.right - frameRect.left, frameRect.bottom - frameRect.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool QuelixWindow::translateKey(MSG& message)
{
    // Enter in the directory list opens the selected folder rather than pressing Convert.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN
        && message.hwnd == ::GetDlgItem(window_, kDirectoryListId)) {
        directoryList_->openSelected();
        return true;
    }
    return ::IsDialogMessageW(window_, &message) != 0;
}

std::string QuelixWindow::fieldText(int id) const
{
    return narrow(windowText(::GetDlgItem(window_, id)));
}

void QuelixWindow::convertClicked()
{
    ConvertRequest request;
    request.directory = narrow(directoryList_->path());
    request.fileName = fieldText(kFileNameEditId);
    request.diameter = fieldText(kDiameterEditId);
    request.pitch = fieldText(kPitchEditId);
    request.turns = fieldText(kTurnsEditId);
    request.diameterIncrement = fieldText(kDiameterIncrementEditId);
    request.pitchIncrement = fieldText(kPitchIncrementEditId);
    request.direction = ::IsDlgButtonChecked(window_, kRightHandedOptionId) == BST_CHECKED ? WindingDirection::Right
                                                                                           : WindingDirection::Left;
    // The template of the folder the program started in, whatever folder the list shows.
    request.templatePath = narrow(startDirectory_) + "\\" + std::string(kTemplateName);

    lastRun_ = convert(request,
        [this](const Message& message) { ::MessageBoxW(window_, widen(message.text).c_str(), kWindowTitle, MB_OK); });
}

void QuelixWindow::exitClicked()
{
    ::DestroyWindow(window_);
}

void QuelixWindow::driveChanged()
{
    const std::wstring root = driveList_->selectedRoot();
    if (!root.empty())
        directoryList_->setPath(root);
}

} // namespace quelix::windows

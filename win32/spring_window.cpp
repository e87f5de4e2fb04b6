#include "win32/spring_window.h"

#include "conversion/convert.h"
#include "conversion/windows/utf16.h"
#include "form/captions.h"
#include "form/form_table.h"
#include "form/preview_layout.h"
#include "win32/control_ids.h"
#include "win32/preview_window.h"
#include "win32/profile_grid.h"
#include "win32/window_metrics.h"
#include "win32/window_procedure.h"
#include "win32/window_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quelix::win32_ui {
namespace {

using form::SpringControl;
using form::SpringControlKind;
using form::SpringControlRole;
using quelix::win32::narrow;
using quelix::win32::widen;

// The drop-down part of a choice, below its field.
constexpr int kDropDownTwips = 2400;

// The scroll bars show only where the screen is smaller than the window's page.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_HSCROLL | WS_VSCROLL;
// The frame around the client area, which the bars take room from.
constexpr DWORD kFrameStyle = kWindowStyle & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL);
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

// Lines as Windows' controls break them.
std::wstring windowsLines(std::string_view text)
{
    std::wstring lines;
    for (const wchar_t c : wide(text)) {
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    return lines;
}

// The control of an ID of this window, or none.
const SpringControl* springControlOf(int id)
{
    const int index = id - springControlId(SpringControlRole::EndTypeCaption);
    if (index < 0 || static_cast<std::size_t>(index) >= form::kSpringControlCount)
        return nullptr;
    return &form::kSpringControls[static_cast<std::size_t>(index)];
}

} // namespace

std::unique_ptr<SpringWindow> SpringWindow::create(HINSTANCE instance, HWND owner, FormRequest formRequest)
{
    static const bool registered = [instance] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &WindowProcedure<SpringWindow>::route;
        windowClass.hInstance = instance;
        windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kSpringClassName;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        return nullptr;
    std::unique_ptr<SpringWindow> spring(new SpringWindow(owner, std::move(formRequest)));
    // Sized once it knows its monitor's DPI; placed beside the form when first shown. Not
    // owned by the form: Windows keeps an owned window above its owner, and this one would
    // stand over the form's file name and folders, which its Convert writes to, however the
    // user clicks the form.
    const HWND created = ::CreateWindowExW(kWindowExStyle, kSpringClassName, wide(form::caption::kSpringTitle).c_str(),
        kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, spring.get());
    if (created == nullptr)
        return nullptr;
    return spring;
}

SpringWindow::SpringWindow(HWND owner, FormRequest formRequest)
    : owner_(owner)
    , formRequest_(std::move(formRequest))
{
}

SpringWindow::~SpringWindow()
{
    preview_.reset();
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    if (font_ != nullptr)
        ::DeleteObject(font_);
}

LRESULT SpringWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        createControls();
        layOut(dpiOf(window_));
        return 0;
    case WM_DPICHANGED: {
        layOut(HIWORD(wParam));
        takeSuggestedRect(window_, lParam);
        return 0;
    }
    case WM_SIZE:
        updateScrollBars();
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        scrolled(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        const int lines = -GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA;
        scrollTo(scroll_.x, scroll_.y + lines * ::MulDiv(16, static_cast<int>(dpiOf(window_)), 96));
        return 0;
    }
    case WM_ACTIVATE:
        // The focus leaves with the window and comes back to where it was.
        if (LOWORD(wParam) == WA_INACTIVE)
            lastFocus_ = ::GetFocus();
        else if (lastFocus_ != nullptr && ::IsChild(window_, lastFocus_))
            ::SetFocus(lastFocus_);
        if (LOWORD(wParam) != WA_INACTIVE)
            showKeyboardCues(window_);
        return 0;
    case DM_GETDEFID:
        // Enter in a field presses Convert, the window's default button.
        return MAKELRESULT(springControlId(SpringControlRole::ConvertButton), DC_HASDEFID);
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != static_cast<UINT>(springControlId(SpringControlRole::LoadDiagram)))
            return FALSE;
        paintDiagram(*item);
        return TRUE;
    }
    case WM_CLOSE:
        // The form keeps the window, with what was typed in it.
        hide();
        return 0;
    default:
        return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}

void SpringWindow::command(int id, int notification)
{
    // Escape, as in a dialog.
    if (id == IDCANCEL) {
        hide();
        return;
    }
    const SpringControl* control = springControlOf(id);
    if (control == nullptr)
        return;
    switch (control->kind) {
    case SpringControlKind::Edit:
        if (notification == EN_CHANGE)
            inputsChanged();
        break;
    case SpringControlKind::Choice:
        if (notification != CBN_SELCHANGE)
            break;
        if (control->role == SpringControlRole::DiameterKindChoice
            || control->role == SpringControlRole::LengthKindChoice)
            kindChosen(control->role);
        else
            inputsChanged();
        break;
    case SpringControlKind::Table:
        if (notification == EN_CHANGE)
            inputsChanged();
        break;
    case SpringControlKind::Button:
        if (notification != BN_CLICKED)
            break;
        if (control->role == SpringControlRole::ProfileAddButton && profileGrid_)
            profileGrid_->addRow();
        else if (control->role == SpringControlRole::ProfileRemoveButton && profileGrid_)
            profileGrid_->removeRow();
        else if (control->role == SpringControlRole::ConvertButton)
            convertClicked();
        else if (control->role == SpringControlRole::PreviewButton)
            previewClicked();
        else if (control->role == SpringControlRole::CloseButton)
            hide();
        else if (control->role == SpringControlRole::CopyButton)
            copyClicked();
        break;
    default:
        break; // the figures' own changes, as the window fills them in
    }
}

void SpringWindow::createControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    // The controls that take the focus first, in the order of their tab indexes: the
    // window's Z order, which is the keyboard order. Then the others, the frame before
    // the figures in it. Each control is a group of its own, so that the arrow keys stay
    // in a button rather than wander to the captions.
    std::vector<const SpringControl*> order = form::springControlsInTabOrder();
    for (const SpringControl& control : form::kSpringControls) {
        if (control.tabIndex < 0)
            order.push_back(&control);
    }
    for (const SpringControl* control : order) {
        const wchar_t* className = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP;
        DWORD exStyle = 0;
        switch (control->kind) {
        case SpringControlKind::Label:
            // Several lines, broken at words where a line is too long.
            style |= SS_LEFT | SS_NOPREFIX;
            break;
        case SpringControlKind::Notes:
            // Broken at words, and scrolled once the lines pass the foot, so that every
            // note shows; read-only, to be read and copied.
            className = L"EDIT";
            style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
            break;
        case SpringControlKind::Edit:
            className = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case SpringControlKind::Choice:
            className = L"COMBOBOX";
            style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
            break;
        case SpringControlKind::Frame:
            className = L"BUTTON";
            style |= BS_GROUPBOX;
            break;
        case SpringControlKind::Figure:
            // Selectable, to be copied, but not changed and not a tab stop.
            className = L"EDIT";
            style |= ES_READONLY | ES_AUTOHSCROLL;
            break;
        case SpringControlKind::Button:
            className = L"BUTTON";
            style
                |= WS_TABSTOP | (control->role == SpringControlRole::ConvertButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            break;
        case SpringControlKind::FigureList:
            // Lines to be selected and copied, scrolled where they are many; not a tab stop.
            className = L"EDIT";
            style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case SpringControlKind::Diagram:
            style |= SS_OWNERDRAW;
            break;
        case SpringControlKind::Table:
            // A window of its own (profile_grid.h), at its place in the Z order.
            profileGrid_ = ProfileGrid::create(instance, window_, springControlId(control->role));
            continue;
        }
        const HWND handle = ::CreateWindowExW(exStyle, className, wide(control->text).c_str(), style, 0, 0, 0, 0,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(springControlId(control->role))), instance, nullptr);
        if (control->kind == SpringControlKind::Choice) {
            for (const std::string& item : form::springChoices(control->role))
                ::SendMessageW(handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(item).c_str()));
            ::SendMessageW(handle, CB_SETCURSEL, static_cast<WPARAM>(form::springChoiceDefault(control->role)), 0);
        }
    }
    lastFocus_ = ::GetDlgItem(window_, springControlId(form::springControlsInTabOrder().front()->role));
    inputsChanged();
}

void SpringWindow::layOut(UINT dpi)
{
    const HFONT font = messageFont(dpi);
    const HDC dc = ::GetDC(window_);
    const HGDIOBJ previousFont = ::SelectObject(dc, font);
    const int dpiValue = static_cast<int>(dpi);
    // Laid out from the page's top left; the scroll bars start there again.
    scroll_ = POINT{0, 0};
    for (const SpringControl& control : form::kSpringControls) {
        const HWND handle = ::GetDlgItem(window_, springControlId(control.role));
        int width = form::twipsToPixels(control.width, dpiValue);
        int height = form::twipsToPixels(
            control.height + (control.kind == SpringControlKind::Choice ? kDropDownTwips : 0), dpiValue);
        // Captions grow to their text where the font needs more room than the table gave them.
        if (control.kind == SpringControlKind::Label) {
            const std::wstring text = wide(control.text);
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            width = std::max(width, static_cast<int>(extent.cx));
            height = std::max(height, static_cast<int>(extent.cy));
        }
        ::SetWindowPos(handle, nullptr, form::twipsToPixels(control.left, dpiValue),
            form::twipsToPixels(control.top, dpiValue), width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        // A choice's list as wide as its longest item, with the list's scroll bar.
        if (control.kind == SpringControlKind::Choice) {
            int widest = width;
            for (const std::string& item : form::springChoices(control.role)) {
                const std::wstring shown = widen(item);
                SIZE extent{};
                ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
                widest = std::max(
                    widest, static_cast<int>(extent.cx) + systemMetric(SM_CXVSCROLL, dpi) + ::MulDiv(8, dpiValue, 96));
            }
            ::SendMessageW(handle, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest), 0);
        }
        ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::InvalidateRect(handle, nullptr, TRUE);
    }
    ::SelectObject(dc, previousFont);
    ::ReleaseDC(window_, dc);
    if (font_ != nullptr)
        ::DeleteObject(font_);
    font_ = font;

    page_ = SIZE{form::twipsToPixels(form::kSpringFormWidthTwips, dpiValue),
        form::twipsToPixels(form::kSpringFormHeightTwips, dpiValue)};
    RECT frame{0, 0, page_.cx, page_.cy};
    adjustWindowRect(frame, kFrameStyle, kWindowExStyle, false, dpi);
    // The whole page where the monitor's work area has room for it; else as much as it
    // has, with a scroll bar across (or down) for what does not fit.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const LONG roomWidth = monitor.rcWork.right - monitor.rcWork.left;
    const LONG roomHeight = monitor.rcWork.bottom - monitor.rcWork.top;
    LONG width = frame.right - frame.left;
    LONG height = frame.bottom - frame.top;
    const int barWidth = systemMetric(SM_CXVSCROLL, dpi);
    const int barHeight = systemMetric(SM_CYHSCROLL, dpi);
    bool across = width > roomWidth;
    bool down = height + (across ? barHeight : 0) > roomHeight;
    across = across || width + (down ? barWidth : 0) > roomWidth;
    width = std::min(width + (down ? barWidth : 0), roomWidth);
    height = std::min(height + (across ? barHeight : 0), roomHeight);
    ::SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    updateScrollBars();
}

void SpringWindow::updateScrollBars()
{
    // A bar shown or hidden resizes the client area, which comes back here: once is enough.
    if (updatingScrollBars_)
        return;
    updatingScrollBars_ = true;
    // The client area the window would have without its bars, and the bars the page needs
    // in it: each bar takes room from the other's way.
    const UINT dpi = dpiOf(window_);
    RECT window{};
    ::GetWindowRect(window_, &window);
    RECT frame{0, 0, 0, 0};
    adjustWindowRect(frame, kFrameStyle, kWindowExStyle, false, dpi);
    const LONG width = (window.right - window.left) - (frame.right - frame.left);
    const LONG height = (window.bottom - window.top) - (frame.bottom - frame.top);
    const int barWidth = systemMetric(SM_CXVSCROLL, dpi);
    const int barHeight = systemMetric(SM_CYHSCROLL, dpi);
    bool across = page_.cx > width;
    const bool down = page_.cy > height - (across ? barHeight : 0);
    across = across || page_.cx > width - (down ? barWidth : 0);
    // A bar whose page holds its whole range hides.
    const SCROLLINFO acrossInfo{sizeof acrossInfo, SIF_RANGE | SIF_PAGE, 0, page_.cx - 1,
        static_cast<UINT>(std::max(0L, width - (down ? barWidth : 0))), 0, 0};
    const SCROLLINFO downInfo{sizeof downInfo, SIF_RANGE | SIF_PAGE, 0, page_.cy - 1,
        static_cast<UINT>(std::max(0L, height - (across ? barHeight : 0))), 0, 0};
    ::SetScrollInfo(window_, SB_HORZ, &acrossInfo, TRUE);
    ::SetScrollInfo(window_, SB_VERT, &downInfo, TRUE);
    updatingScrollBars_ = false;
    // Where the window has grown, the page comes back into it.
    scrollTo(scroll_.x, scroll_.y);
}

void SpringWindow::scrolled(int bar, int request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(window_, bar, &info);
    const int line = ::MulDiv(16, static_cast<int>(dpiOf(window_)), 96);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    if (bar == SB_HORZ)
        scrollTo(position, scroll_.y);
    else
        scrollTo(scroll_.x, position);
}

void SpringWindow::scrollTo(int x, int y)
{
    RECT client{};
    ::GetClientRect(window_, &client);
    const POINT wanted{std::clamp(x, 0, std::max(0, static_cast<int>(page_.cx - client.right))),
        std::clamp(y, 0, std::max(0, static_cast<int>(page_.cy - client.bottom)))};
    if (wanted.x != scroll_.x || wanted.y != scroll_.y) {
        // Every control moves, those out of sight too (ScrollWindowEx's SW_SCROLLCHILDREN
        // leaves some of those where they were under Wine).
        const int dx = scroll_.x - wanted.x;
        const int dy = scroll_.y - wanted.y;
        for (const SpringControl& control : form::kSpringControls) {
            const HWND handle = ::GetDlgItem(window_, springControlId(control.role));
            RECT place{};
            ::GetWindowRect(handle, &place);
            ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
            ::SetWindowPos(handle, nullptr, place.left + dx, place.top + dy, 0, 0,
                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
        scroll_ = wanted;
        ::InvalidateRect(window_, nullptr, TRUE);
    }
    ::SetScrollPos(window_, SB_HORZ, scroll_.x, TRUE);
    ::SetScrollPos(window_, SB_VERT, scroll_.y, TRUE);
}

void SpringWindow::scrollIntoView(HWND control)
{
    if (control == nullptr || ::GetParent(control) != window_)
        return;
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    RECT client{};
    ::GetClientRect(window_, &client);
    // The control's place on the page, and the least scrolling that shows it whole.
    const auto least = [](int scroll, LONG low, LONG high, LONG room) {
        if (low < 0)
            return scroll + static_cast<int>(low);
        if (high > room)
            return scroll + static_cast<int>(std::min(high - room, low));
        return scroll;
    };
    scrollTo(least(scroll_.x, place.left, place.right, client.right),
        least(scroll_.y, place.top, place.bottom, client.bottom));
}

void SpringWindow::show()
{
    if (!placed_) {
        placed_ = true;
        RECT self{};
        ::GetWindowRect(window_, &self);
        // Its size is the table's: it overlaps the form only where the screen has no room.
        const SIZE size{self.right - self.left, self.bottom - self.top};
        placeBesideOwner(window_, owner_, size, size, dpiOf(window_));
    }
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::SetForegroundWindow(window_);
}

void SpringWindow::hide()
{
    // Its preview goes with it; the button brings it back.
    if (preview_)
        ::ShowWindow(preview_->handle(), SW_HIDE);
    ::ShowWindow(window_, SW_HIDE);
}

bool SpringWindow::translateKey(MSG& message)
{
    const bool inWindow = window_ != nullptr && (message.hwnd == window_ || ::IsChild(window_, message.hwnd));
    if (!inWindow)
        return false;
    const HWND before = ::GetFocus();
    if (::IsDialogMessageW(window_, &message) == 0)
        return false;
    // Where a key (Tab, an arrow, a mnemonic) has moved the focus to a control scrolled out
    // of sight, it comes into sight; any other message leaves the scrolling as it is.
    HWND focused = ::GetFocus();
    const bool key = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN || message.message == WM_CHAR
        || message.message == WM_SYSCHAR;
    if (focused == before || !key)
        return true;
    while (focused != nullptr && ::GetParent(focused) != window_ && focused != window_)
        focused = ::GetParent(focused);
    scrollIntoView(focused);
    return true;
}

form::SpringEntry SpringWindow::entry() const
{
    form::SpringEntry entry;
    for (const SpringControl& control : form::kSpringControls) {
        const HWND handle = ::GetDlgItem(window_, springControlId(control.role));
        if (control.kind == SpringControlKind::Edit)
            entry.text(control.role) = narrow(windowText(handle));
        else if (control.kind == SpringControlKind::Choice)
            entry.choice(control.role) = static_cast<int>(::SendMessageW(handle, CB_GETCURSEL, 0, 0));
    }
    if (profileGrid_)
        entry.profileRows = profileGrid_->rows();
    return entry;
}

ConvertRequest SpringWindow::currentRequest() const
{
    // The form's folder and file name, as its own Convert reads them, and its template.
    return form::springRequest(entry(), formRequest_());
}

void SpringWindow::formChanged()
{
    ::SetDlgItemTextW(window_, springControlId(SpringControlRole::DestinationValue),
        widen(form::springDestination(currentRequest())).c_str());
}

void SpringWindow::kindChosen(SpringControlRole choice)
{
    // The number typed meant the quantity the choice named before: it becomes the one
    // named now.
    const int index = static_cast<int>(::SendDlgItemMessageW(window_, springControlId(choice), CB_GETCURSEL, 0, 0));
    const form::SpringEntry switched = form::switchedKind(shownEntry_, choice, index);
    const SpringControlRole field = choice == SpringControlRole::DiameterKindChoice ? SpringControlRole::DiameterEdit
                                                                                    : SpringControlRole::LengthEdit;
    // Its EN_CHANGE brings the figures up to date; so does the call below, where the
    // text stays as it was.
    ::SetDlgItemTextW(window_, springControlId(field), widen(switched.text(field)).c_str());
    inputsChanged();
}

void SpringWindow::copyClicked()
{
    const std::wstring text = windowsLines(form::figuresToCopy(currentRequest()));
    if (!text.empty())
        copyText(window_, text);
}

void SpringWindow::inputsChanged()
{
    const form::SpringEntry current = entry();
    shownEntry_ = current;
    for (const SpringControl& control : form::kSpringControls) {
        const HWND handle = ::GetDlgItem(window_, springControlId(control.role));
        const BOOL used = form::springInputUsed(current, control.role) ? TRUE : FALSE;
        if ((::IsWindowEnabled(handle) != FALSE) != (used != FALSE))
            ::EnableWindow(handle, used);
        // By its own style: IsWindowVisible() is false for every control while the window is hidden.
        const bool shown = form::springInputShown(current, control.role);
        if (((::GetWindowLongPtrW(handle, GWL_STYLE) & WS_VISIBLE) != 0) != shown)
            ::ShowWindow(handle, shown ? SW_SHOWNA : SW_HIDE);
    }
    const ConvertRequest request = form::springRequest(current, formRequest_());
    const form::SpringSummary summary = form::springSummary(request, current);
    // Nothing to copy while the fields are refused.
    const HWND copy = ::GetDlgItem(window_, springControlId(SpringControlRole::CopyButton));
    if ((::IsWindowEnabled(copy) != FALSE) != summary.accepted)
        ::EnableWindow(copy, summary.accepted ? TRUE : FALSE);
    formChanged();
    for (std::size_t n = 0; n < summary.figures.size(); ++n)
        ::SetDlgItemTextW(window_, springControlId(form::springFigureValue(n)), widen(summary.figures[n]).c_str());
    ::SetDlgItemTextW(window_, springControlId(SpringControlRole::Notes), windowsLines(summary.notes).c_str());
    ::SetDlgItemTextW(
        window_, springControlId(SpringControlRole::CheckFigures), windowsLines(summary.checkFigures).c_str());
    diagram_ = summary.diagram;
    ::InvalidateRect(::GetDlgItem(window_, springControlId(SpringControlRole::LoadDiagram)), nullptr, TRUE);
    if (preview_)
        preview_->setFields(request);
}

void SpringWindow::paintDiagram(const DRAWITEMSTRUCT& item) const
{
    const HDC dc = item.hDC;
    const RECT box = item.rcItem;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    ::FillRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const auto rgb = [](form::DiagramColour c) {
        return RGB(static_cast<BYTE>(c.red), static_cast<BYTE>(c.green), static_cast<BYTE>(c.blue));
    };
    const HPEN axisPen = ::CreatePen(PS_SOLID, 1, rgb(form::kDiagramAxisColour));
    const HPEN gridPen = ::CreatePen(PS_SOLID, 1, rgb(form::kDiagramGridColour));
    const HPEN linePen = ::CreatePen(PS_SOLID, 2, rgb(form::kDiagramLineColour));
    const HGDIOBJ previousPen = ::SelectObject(dc, axisPen);
    const HGDIOBJ previousFont = ::SelectObject(dc, font_);
    const HGDIOBJ previousBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
    ::SetBkMode(dc, TRANSPARENT);
    const auto line = [dc](double x0, double y0, double x1, double y1) {
        ::MoveToEx(dc, static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), nullptr);
        ::LineTo(dc, static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
    };
    const auto extent = [dc](const std::wstring& text) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    };
    // Text with its top left at (x, y).
    const auto write = [dc](double x, double y, const std::wstring& text) {
        ::TextOutW(dc, static_cast<int>(x), static_cast<int>(y), text.c_str(), static_cast<int>(text.size()));
    };

    if (diagram_) {
        const form::LoadDiagram& diagram = *diagram_;
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        const int textHeight = static_cast<int>(metrics.tmHeight);
        const form::DiagramFrame frame = form::diagramFrame(diagram, width, height, textHeight);
        const double x0 = box.left;
        const double y0 = box.top;
        ::SetTextColor(dc, rgb(form::kDiagramAxisColour));
        for (const double tick : diagram.heightAxis.ticks) {
            const double x = x0 + frame.x(tick);
            ::SelectObject(dc, gridPen);
            line(x, y0 + frame.top, x, y0 + frame.bottom);
            const std::wstring text = widen(form::figureText(tick));
            write(x - extent(text).cx / 2.0, y0 + frame.bottom + 2, text);
        }
        for (const double tick : diagram.loadAxis.ticks) {
            const double y = y0 + frame.y(tick);
            ::SelectObject(dc, gridPen);
            line(x0 + frame.left, y, x0 + frame.right, y);
            const std::wstring text = widen(form::figureText(tick));
            write(x0 + frame.left - extent(text).cx - 4, y - textHeight / 2.0, text);
        }
        ::SelectObject(dc, axisPen);
        line(x0 + frame.left, y0 + frame.bottom, x0 + frame.right, y0 + frame.bottom);
        line(x0 + frame.left, y0 + frame.top, x0 + frame.left, y0 + frame.bottom);
        const std::wstring heightCaption = widen(diagram.heightAxis.caption);
        write(x0 + frame.right - extent(heightCaption).cx, box.bottom - textHeight - 1, heightCaption);
        write(x0 + 4, y0 + 2, widen(diagram.loadAxis.caption));

        ::SelectObject(dc, linePen);
        for (std::size_t i = 1; i < diagram.line.size(); ++i) {
            line(x0 + frame.x(diagram.line[i - 1].height), y0 + frame.y(diagram.line[i - 1].load),
                x0 + frame.x(diagram.line[i].height), y0 + frame.y(diagram.line[i].load));
        }
        // The labels, then the dots over everything, so that no label hides a point.
        for (const form::DiagramMark& mark : diagram.marks) {
            ::SetTextColor(dc, rgb(form::kDiagramMarkColours[static_cast<std::size_t>(mark.kind)]));
            const std::wstring label = widen(mark.label);
            const form::LabelPlace place
                = form::labelPlace(frame, mark.at, static_cast<double>(extent(label).cx), textHeight, width);
            write(x0 + place.left, y0 + place.top, label);
        }
        for (const form::DiagramMark& mark : diagram.marks) {
            const COLORREF colour = rgb(form::kDiagramMarkColours[static_cast<std::size_t>(mark.kind)]);
            const HPEN markPen = ::CreatePen(PS_SOLID, 1, colour);
            const HBRUSH markBrush = ::CreateSolidBrush(colour);
            ::SelectObject(dc, markPen);
            ::SelectObject(dc, markBrush);
            const int x = static_cast<int>(std::lround(x0 + frame.x(mark.at.height)));
            const int y = static_cast<int>(std::lround(y0 + frame.y(mark.at.load)));
            ::Ellipse(dc, x - 3, y - 3, x + 4, y + 4);
            ::SelectObject(dc, axisPen);
            ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            ::DeleteObject(markPen);
            ::DeleteObject(markBrush);
        }
    }
    ::SelectObject(dc, previousBrush);
    ::SelectObject(dc, previousFont);
    ::SelectObject(dc, previousPen);
    ::DeleteObject(axisPen);
    ::DeleteObject(gridPen);
    ::DeleteObject(linePen);
}

void SpringWindow::convertClicked()
{
    const form::SpringEntry current = entry();
    convert(form::springRequest(current, formRequest_()), [this, &current](const Message& message) {
        // The warnings stand in the notes already.
        if (message.kind != Message::Kind::Warning) {
            Message shown = message;
            shown.text = form::springMessage(message.text, current);
            showMessage(window_, shown, kMessageBoxTitle);
        }
    });
}

void SpringWindow::previewClicked()
{
    if (!preview_) {
        const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window_, GWLP_HINSTANCE));
        preview_ = PreviewWindow::create(instance, window_, form::caption::kSpringPreviewTitle);
        if (!preview_)
            return;
        preview_->setFields(currentRequest());
    }
    preview_->show();
}

} // namespace quelix::win32_ui

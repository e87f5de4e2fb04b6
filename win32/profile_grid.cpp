/*
 * Builds the profile table as a child window holding one caption per column above a scrolling pane
 * of rows, each row a right-aligned number and one edit per column. create() registers the table's
 * and the pane's window classes and makes the table; the table's WM_CREATE then makes the captions
 * and the pane. Messages for the pane reach pane() through paneProcedure, which finds the grid in
 * the pane's GWLP_USERDATA. layOut() sets rowHeight_ and the pane's rectangle, and placeRows()
 * then positions every row from top_ and rowHeight_. Each cell's EN_CHANGE goes up to the parent
 * as the table's own EN_CHANGE, except while quiet_ is set.
 */
#include "win32/profile_grid.h"

#include "conversion/windows/utf16.h"
#include "form/form_table.h"
#include "win32/control_ids.h"
#include "win32/window_metrics.h"
#include "win32/window_text.h"

#include <algorithm>
#include <string>

namespace quelix::win32_ui {
namespace {

using quelix::win32::narrow;

// The pane's class, registered in create() together with the table's class.
constexpr wchar_t kPaneClassName[] = L"QuelixProfileRows";

// The module the window was created with, so that the children are created under the same instance
// as their parent.
HINSTANCE instanceOf(HWND window)
{
    return reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window, GWLP_HINSTANCE));
}

// Column widths and the row height scale with the DPI of the monitor that `window` is on.
int pixels(int twips, HWND window)
{
    return form::twipsToPixels(twips, static_cast<int>(dpiOf(window)));
}

} // namespace

std::unique_ptr<ProfileGrid> ProfileGrid::create(HINSTANCE instance, HWND parent, int id)
{
    // Both classes are registered once per process, on the first call and with that call's
    // instance. A failed registration is remembered, so every later create() also returns nullptr.
    static const bool registered = [instance] {
        WNDCLASSEXW table{};
        table.cbSize = sizeof table;
        table.lpfnWndProc = &WindowProcedure<ProfileGrid>::route;
        table.hInstance = instance;
        table.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        table.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        table.lpszClassName = kProfileTableClassName;
        // The pane copies the table's class; only its procedure, its window-colour background and
        // its name differ.
        WNDCLASSEXW pane = table;
        pane.lpfnWndProc = &ProfileGrid::paneProcedure;
        pane.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        pane.lpszClassName = kPaneClassName;
        // The && short-circuits: if the table's class fails, the pane's class is never registered.
        return ::RegisterClassExW(&table) != 0 && ::RegisterClassExW(&pane) != 0;
    }();
    if (!registered)
        return nullptr;
    // The grid goes in as the creation parameter, in the same way the pane receives it for
    // paneProcedure.
    std::unique_ptr<ProfileGrid> grid(new ProfileGrid());
    const HWND created
        = ::CreateWindowExW(WS_EX_CONTROLPARENT, kProfileTableClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, grid.get());
    // This also fails when WM_CREATE returns -1 because the pane could not be made; the unique_ptr
    // then deletes the grid.
    if (created == nullptr)
        return nullptr;
    return grid;
}

ProfileGrid::~ProfileGrid()
{
    // Destroying the table also destroys its children with it: the captions, the pane and every
    // row's controls.
    if (window_ != nullptr)
        ::DestroyWindow(window_);
}

LRESULT ProfileGrid::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The captions are children of the table itself. The pane gets `this` as its creation
        // parameter, which paneProcedure stores on WM_NCCREATE.
        const HINSTANCE instance = instanceOf(window_);
        for (std::size_t column = 0; column < form::kProfileColumnCount; ++column) {
            captions_[column] = ::CreateWindowExW(0, L"STATIC", wide(form::kProfileColumns[column].caption).c_str(),
                WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 0, 0, window_,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(profileColumnCaptionId(column))), instance, nullptr);
        }
        pane_ = ::CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE, kPaneClassName, L"",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProfileRowsId)), instance, this);
        // A -1 from WM_CREATE makes CreateWindowExW fail, so a table is never left without its
        // pane.
        return pane_ != nullptr ? 0 : -1;
    }
    case WM_SIZE:
        // Each resize recomputes the row height, the pane's rectangle, the rows and the captions.
        layOut();
        return 0;
    case WM_SETFONT:
        // The font is remembered but not owned. Rows added later receive it in addRow(); the
        // existing captions, numbers and cells receive it now.
        font_ = reinterpret_cast<HFONT>(wParam);
        for (const HWND caption : captions_)
            ::SendMessageW(caption, WM_SETFONT, wParam, lParam);
        for (const Row& row : rows_) {
            ::SendMessageW(row.number, WM_SETFONT, wParam, lParam);
            for (const HWND cell : row.cells)
                ::SendMessageW(cell, WM_SETFONT, wParam, lParam);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    default:
        return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK ProfileGrid::paneProcedure(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE is the first message that carries the creation parameter. pane_ is only assigned
    // after CreateWindowExW returns, so the messages sent during the pane's creation fail the
    // pane_ check below and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* grid = static_cast<ProfileGrid*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(grid));
    }
    auto* grid = reinterpret_cast<ProfileGrid*>(::GetWindowLongPtrW(pane, GWLP_USERDATA));
    if (grid == nullptr || grid->pane_ != pane)
        return ::DefWindowProcW(pane, message, wParam, lParam);
    // WM_NCDESTROY is the pane's last message; clearing the pointer keeps any later message from
    // reaching the grid.
    if (message == WM_NCDESTROY)
        ::SetWindowLongPtrW(pane, GWLP_USERDATA, 0);
    return grid->pane(message, wParam, lParam);
}

LRESULT ProfileGrid::pane(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The cells are children of the pane, so their notifications arrive here. quiet_ holds back
    // the EN_CHANGE that removeRow() causes while it moves texts, and EN_SETFOCUS keeps track of
    // the focused row and scrolls to it.
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE && !quiet_)
            tellParent();
        else if (HIWORD(wParam) == EN_SETFOCUS)
            cellFocused(LOWORD(wParam));
        return 0;
    case WM_VSCROLL: {
        // Only needed for nTrackPos, the thumb's position while it is being dragged.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(pane_, SB_VERT, &info);
        // Each case only proposes a top row, and placeRows() clamps it. For example, SB_BOTTOM
        // with 10 rows and 4 visible proposes 10, which ends as top 6.
        int top = top_;
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= visibleRows();
            break;
        case SB_PAGEDOWN:
            top += visibleRows();
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            top = info.nTrackPos;
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = static_cast<int>(rows_.size());
            break;
        default:
            break;
        }
        scrollTo(top);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One wheel notch (WHEEL_DELTA) moves three rows, and turning the wheel forward scrolls
        // up. The integer division drops partial notches: a delta of 60 moves 0 rows, and -240
        // moves 6 rows down.
        scrollTo(top_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        return 0;
    default:
        return ::DefWindowProcW(pane_, message, wParam, lParam);
    }
}

std::vector<form::ProfileTableRow> ProfileGrid::rows() const
{
    // One entry per row, its columns in kProfileColumns order, each cell's UTF-16 text passed
    // through narrow().
    std::vector<form::ProfileTableRow> rows(rows_.size());
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        for (std::size_t column = 0; column < form::kProfileColumnCount; ++column)
            rows[row][column] = narrow(windowText(rows_[row].cells[column]));
    }
    return rows;
}

void ProfileGrid::addRow()
{
    const HINSTANCE instance = instanceOf(window_);
    // The new row's index. Its cells take the IDs profileCellId(at, column), which cellFocused()
    // maps back to the row.
    const std::size_t at = rows_.size();
    Row row{};
    row.number = ::CreateWindowExW(0, L"STATIC", std::to_wstring(at + 1).c_str(), WS_CHILD | WS_VISIBLE | SS_RIGHT, 0,
        0, 0, 0, pane_, nullptr, instance, nullptr);
    ::SendMessageW(row.number, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (std::size_t column = 0; column < form::kProfileColumnCount; ++column) {
        row.cells[column] = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, pane_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(profileCellId(at, column))), instance, nullptr);
        ::SendMessageW(row.cells[column], WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    // The row is stored before placeRows() so that it gets a position and the scroll range counts
    // it.
    rows_.push_back(row);
    placeRows();
    // Its EN_SETFOCUS brings it into view.
    ::SetFocus(row.cells[0]);
    tellParent();
}

void ProfileGrid::removeRow()
{
    if (rows_.empty())
        return;
    // When focusedRow_ is -1 or out of range, the last row goes. For example, with 5 rows and the
    // focus in row 2, the texts of rows 3 and 4 move up to rows 2 and 3, and row 4's controls are
    // destroyed.
    const std::size_t removed = focusedRow_ < rows_.size() ? focusedRow_ : rows_.size() - 1;
    // The rows below move up a row, and the last row's controls go: each cell keeps its ID,
    // so the IDs stay those of its place.
    quiet_ = true;
    // Each SetWindowTextW here raises EN_CHANGE, which quiet_ silences; the parent hears once, at
    // the end.
    for (std::size_t row = removed; row + 1 < rows_.size(); ++row) {
        for (std::size_t column = 0; column < form::kProfileColumnCount; ++column)
            ::SetWindowTextW(rows_[row].cells[column], windowText(rows_[row + 1].cells[column]).c_str());
    }
    quiet_ = false;
    const Row last = rows_.back();
    rows_.pop_back();
    // The focus leaves a cell that goes for the table's next control rather than be lost.
    const HWND focus = ::GetFocus();
    // WM_NEXTDLGCTL with wParam 0 and lParam FALSE asks the parent dialog to move the focus to its
    // next tab stop.
    for (const HWND cell : last.cells) {
        if (cell == focus)
            ::SendMessageW(::GetParent(window_), WM_NEXTDLGCTL, 0, FALSE);
    }
    ::DestroyWindow(last.number);
    for (const HWND cell : last.cells)
        ::DestroyWindow(cell);
    // The focus index stays where it was, or moves to the new last row when the last row was
    // removed.
    focusedRow_ = rows_.empty() ? static_cast<std::size_t>(-1) : std::min(removed, rows_.size() - 1);
    placeRows();
    tellParent();
}

int ProfileGrid::visibleRows() const
{
    RECT client{};
    ::GetClientRect(pane_, &client);
    // Only whole rows that fit in the pane's client height count, and at least 1, so paging always
    // moves. For example, 100 px at 24 px a row gives 4.
    return std::max(1, static_cast<int>(client.bottom) / rowHeight_);
}

void ProfileGrid::layOut()
{
    RECT client{};
    ::GetClientRect(window_, &client);
    // At least 1, because visibleRows() divides by it. The pane starts one row down, which leaves
    // the table's top row for the captions.
    rowHeight_ = std::max(1, pixels(form::kProfileRowTwips, window_));
    ::SetWindowPos(pane_, nullptr, 0, rowHeight_, client.right,
        std::max(0, static_cast<int>(client.bottom) - rowHeight_), SWP_NOZORDER | SWP_NOACTIVATE);
    placeRows();
    // The captions over their columns, as placeRows() put them in the pane.
    int left = ::GetSystemMetrics(SM_CXEDGE) + numberWidth();
    for (std::size_t column = 0; column < form::kProfileColumnCount; ++column) {
        const int width = pixels(form::kProfileColumns[column].widthTwips, window_);
        ::SetWindowPos(captions_[column], nullptr, left, 0, width, rowHeight_, SWP_NOZORDER | SWP_NOACTIVATE);
        left += width;
    }
}

int ProfileGrid::numberWidth() const
{
    RECT client{};
    ::GetClientRect(pane_, &client);
    int cells = 0;
    for (const auto& column : form::kProfileColumns)
        cells += pixels(column.widthTwips, window_);
    // Whatever client width the columns leave over, or 0 when they need more. For example, a 400
    // px pane with 340 px of columns gives 60 px for the numbers.
    return std::max(0, static_cast<int>(client.right) - cells);
}

void ProfileGrid::placeRows()
{
    const int visible = visibleRows();
    const int count = static_cast<int>(rows_.size());
    // top_ is clamped so that the last page is full: with 10 rows and 4 visible it stays within 0
    // to 6, and it is 0 whenever every row fits.
    top_ = std::clamp(top_, 0, std::max(0, count - visible));
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_DISABLENOSCROLL keeps the scroll bar present but disabled when every row fits. The
    // pane's client width, and with it numberWidth() and the caption positions, therefore does not
    // change with the row count.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = std::max(0, count - 1);
    info.nPage = static_cast<UINT>(visible);
    info.nPos = top_;
    ::SetScrollInfo(pane_, SB_VERT, &info, TRUE);
    // The cells take the width their columns give; the numbers the room left of them.
    const int numbers = numberWidth();
    for (int row = 0; row < count; ++row) {
        // Rows above top_ get a negative y and lie outside the pane, where its clipping hides
        // them; rows are never hidden by other means.
        const int y = (row - top_) * rowHeight_;
        const Row& controls = rows_[static_cast<std::size_t>(row)];
        ::SetWindowPos(controls.number, nullptr, 0, y + 2, std::max(0, numbers - 4), rowHeight_ - 2,
            SWP_NOZORDER | SWP_NOACTIVATE);
        int left = numbers;
        for (std::size_t column = 0; column < form::kProfileColumnCount; ++column) {
            const int width = pixels(form::kProfileColumns[column].widthTwips, window_);
            ::SetWindowPos(controls.cells[column], nullptr, left, y, width, rowHeight_, SWP_NOZORDER | SWP_NOACTIVATE);
            left += width;
        }
    }
    ::InvalidateRect(pane_, nullptr, TRUE);
}

void ProfileGrid::scrollTo(int top)
{
    // A changed top always goes through placeRows(), which clamps it again.
    if (top == top_)
        return;
    top_ = top;
    placeRows();
}

void ProfileGrid::cellFocused(int id)
{
    // The row is the offset from the first cell's ID divided by the column count, which holds for
    // IDs given row by row. For example, with 3 columns an offset of 7 gives row 2. An ID below
    // the first cell's ID is ignored.
    const int first = profileCellId(0, 0);
    if (id < first)
        return;
    const auto row = static_cast<std::size_t>(id - first) / form::kProfileColumnCount;
    if (row >= rows_.size())
        return;
    focusedRow_ = row;
    const int at = static_cast<int>(row);
    // The scroll is the smallest one that shows the row: a row above the view becomes the top row,
    // and a row below it becomes the bottom row.
    if (at < top_)
        scrollTo(at);
    else if (at >= top_ + visibleRows())
        scrollTo(at - visibleRows() + 1);
}

// The notification has the same shape as an edit's, so the parent handles the table like any other
// field.
void ProfileGrid::tellParent()
{
    ::SendMessageW(::GetParent(window_), WM_COMMAND,
        MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(window_)), static_cast<WORD>(EN_CHANGE)),
        reinterpret_cast<LPARAM>(window_));
}

} // namespace quelix::win32_ui

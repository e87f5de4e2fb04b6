#include "win32/directory_list.h"

#include "conversion/windows/utf16.h"
#include "win32/control_ids.h"

#include <algorithm>

namespace quelix::win32_ui {
namespace {

using quelix::win32::narrow;
using quelix::win32::widen;

// The length of the root of an absolute path: "C:\" or "\\server\share\".
std::size_t rootLength(const std::wstring& path)
{
    // Found in UTF-8 and counted again in UTF-16, since a share's name may be in any script.
    const std::string utf8 = narrow(path);
    return widen(utf8.substr(0, form::rootLength(utf8, form::PathStyle::Windows))).size();
}

// An absolute path with "\" separators, no "." or ".." and no trailing "\" but at a root.
std::wstring normalized(const std::wstring& path)
{
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    full.resize(length < full.size() ? length : 0);
    if (full.empty())
        return path;
    if (full.size() == 2 && full[1] == L':')
        full.push_back(L'\\');
    while (full.size() > rootLength(full) && full.back() == L'\\')
        full.pop_back();
    return full;
}

bool isFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The subfolders of `folder`, without those both hidden and system.
std::vector<form::Folder> subfoldersOf(const std::wstring& folder)
{
    const std::wstring prefix = folder.back() == L'\\' ? folder : folder + L'\\';
    std::vector<form::Folder> subfolders;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(
        (prefix + L'*').c_str(), FindExInfoBasic, &found, FindExSearchLimitToDirectories, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return subfolders;
    do {
        const std::wstring name = found.cFileName;
        const DWORD hiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L".."
            && (found.dwFileAttributes & hiddenSystem) != hiddenSystem)
            subfolders.push_back({narrow(prefix + name), narrow(name)});
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
    return subfolders;
}

// A folder drawn in a square of `size` pixels at `left`, `top`: closed, a body with a tab;
// open, the body behind and its front flap tipped forward.
void drawFolderIcon(HDC dc, int left, int top, int size, form::FolderIcon icon)
{
    const auto at = [&](double x, double y) {
        return POINT{left + static_cast<LONG>(x * size), top + static_cast<LONG>(y * size)};
    };
    const HPEN outline = ::CreatePen(PS_SOLID, 1, RGB(140, 100, 20));
    const HBRUSH back = ::CreateSolidBrush(RGB(225, 175, 60));
    const HBRUSH front = ::CreateSolidBrush(RGB(250, 215, 110));
    const HGDIOBJ previousPen = ::SelectObject(dc, outline);
    const HGDIOBJ previousBrush = ::SelectObject(dc, back);
    const POINT body[] = {at(0.05, 0.18), at(0.42, 0.18), at(0.52, 0.3), at(0.95, 0.3), at(0.95, 0.88), at(0.05, 0.88)};
    ::Polygon(dc, body, static_cast<int>(std::size(body)));
    ::SelectObject(dc, front);
    if (icon == form::FolderIcon::Open) {
        const POINT flap[] = {at(0.22, 0.46), at(1.0, 0.46), at(0.85, 0.88), at(0.05, 0.88)};
        ::Polygon(dc, flap, static_cast<int>(std::size(flap)));
    } else {
        const POINT face[] = {at(0.05, 0.4), at(0.95, 0.4), at(0.95, 0.88), at(0.05, 0.88)};
        ::Polygon(dc, face, static_cast<int>(std::size(face)));
    }
    ::SelectObject(dc, previousBrush);
    ::SelectObject(dc, previousPen);
    ::DeleteObject(front);
    ::DeleteObject(back);
    ::DeleteObject(outline);
}

} // namespace

void DirectoryList::setPath(const std::wstring& path)
{
    path_ = normalized(path);
    refresh();
}

void DirectoryList::openSelected()
{
    const LRESULT row = ::SendMessageW(listBox_, LB_GETCURSEL, 0, 0);
    if (row >= 0 && static_cast<std::size_t>(row) < rows_.size())
        setPath(widen(rows_[static_cast<std::size_t>(row)].path));
}

void DirectoryList::typed(wchar_t character, DWORD time)
{
    const LRESULT selected = ::SendMessageW(listBox_, LB_GETCURSEL, 0, 0);
    const std::size_t highlighted = selected >= 0 ? static_cast<std::size_t>(selected) : 0;
    const std::size_t row = typeAhead_.type(narrow(std::wstring(1, character)), time, rows_, highlighted);
    if (row != highlighted || selected < 0)
        ::SendMessageW(listBox_, LB_SETCURSEL, row, 0);
}

void DirectoryList::reread()
{
    setPath(widen(form::nearestExistingFolder(
        narrow(path_), form::PathStyle::Windows, [](const std::string& folder) { return isFolder(widen(folder)); })));
}

void DirectoryList::setFonts(HFONT normal, HFONT bold)
{
    normal_ = normal;
    bold_ = bold;
}

void DirectoryList::refresh()
{
    const LRESULT selected = ::SendMessageW(listBox_, LB_GETCURSEL, 0, 0);
    form::ListPlace before;
    if (selected >= 0 && static_cast<std::size_t>(selected) < rows_.size())
        before.highlightedFolder = rows_[static_cast<std::size_t>(selected)].path;
    before.topRow = static_cast<std::size_t>(std::max<LRESULT>(::SendMessageW(listBox_, LB_GETTOPINDEX, 0, 0), 0));
    rows_ = form::folderRows(form::folderChain(narrow(path_), form::PathStyle::Windows), subfoldersOf(path_));
    const bool sameFolder = [this] {
        const int length = ::GetWindowTextLengthW(listBox_);
        std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
        shown.resize(static_cast<std::size_t>(::GetWindowTextW(listBox_, shown.data(), length + 1)));
        return shown == path_;
    }();
    ::SendMessageW(listBox_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(listBox_, LB_RESETCONTENT, 0, 0);
    for (const form::FolderRow& row : rows_) {
        const std::wstring text = widen(form::rowText(row));
        const LRESULT index = ::SendMessageW(listBox_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        const LONG_PTR flags
            = (row.icon == form::FolderIcon::Open ? kOpenIconRow : 0) | (row.isOpenFolder ? kOpenFolderRow : 0);
        ::SendMessageW(listBox_, LB_SETITEMDATA, static_cast<WPARAM>(index), flags);
    }
    const form::ListRestore restore = form::placeAfterReading(rows_, sameFolder, before);
    ::SendMessageW(listBox_, LB_SETCURSEL, restore.highlighted, 0);
    if (restore.keepsTopRow)
        ::SendMessageW(listBox_, LB_SETTOPINDEX, restore.topRow, 0);
    ::SendMessageW(listBox_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(listBox_, nullptr, TRUE);
    ::SetWindowTextW(listBox_, path_.c_str());
}

void DirectoryList::draw(const DRAWITEMSTRUCT& item) const
{
    if (item.itemID == static_cast<UINT>(-1))
        return;
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const bool openIcon = (item.itemData & kOpenIconRow) != 0;
    const bool openFolder = (item.itemData & kOpenFolderRow) != 0;

    const int height = item.rcItem.bottom - item.rcItem.top;
    const int iconSize = std::max(height - 2, 8);
    drawFolderIcon(dc, item.rcItem.left + 2, item.rcItem.top + (height - iconSize) / 2, iconSize,
        openIcon ? form::FolderIcon::Open : form::FolderIcon::Closed);

    const auto length = ::SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(
        ::SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data())), 0)));
    const HGDIOBJ previousFont = ::SelectObject(dc, openFolder && bold_ != nullptr ? bold_ : normal_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textRect = item.rcItem;
    textRect.left += iconSize + 6;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, previousFont);
    if ((item.itemState & ODS_FOCUS) != 0)
        ::DrawFocusRect(dc, &item.rcItem);
}

} // namespace quelix::win32_ui

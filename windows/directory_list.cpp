#include "windows/directory_list.h"

#include <algorithm>

namespace quelix::windows {
namespace {

// Blanks before a folder's name per level below the root.
constexpr std::size_t kIndent = 3;

// The length of the root of an absolute path: "C:\" or "\\server\share\".
std::size_t rootLength(const std::wstring& path)
{
    if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        std::size_t separators = 0;
        for (std::size_t i = 2; i < path.size(); ++i) {
            if (path[i] == L'\\' && ++separators == 2)
                return i + 1;
        }
        return path.size();
    }
    return std::min<std::size_t>(3, path.size());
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

std::vector<std::wstring> subfolders(const std::wstring& folder)
{
    std::wstring pattern = folder;
    if (pattern.back() != L'\\')
        pattern.push_back(L'\\');
    pattern.push_back(L'*');
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search
        = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchLimitToDirectories, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        const DWORD hiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L".."
            && (found.dwFileAttributes & hiddenSystem) != hiddenSystem)
            names.push_back(name);
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
    std::sort(names.begin(), names.end(),
        [](const std::wstring& a, const std::wstring& b) { return ::lstrcmpiW(a.c_str(), b.c_str()) < 0; });
    return names;
}

} // namespace

void DirectoryList::setPath(std::wstring path)
{
    path_ = normalized(path);
    refresh();
}

void DirectoryList::openSelected()
{
    const LRESULT row = ::SendMessageW(listBox_, LB_GETCURSEL, 0, 0);
    if (row >= 0 && static_cast<std::size_t>(row) < rowPaths_.size())
        setPath(rowPaths_[static_cast<std::size_t>(row)]);
}

void DirectoryList::refresh()
{
    rowPaths_.clear();
    std::vector<std::wstring> rows;
    // The path from the root down: "C:\", then each folder under it.
    const std::size_t root = rootLength(path_);
    rowPaths_.push_back(path_.substr(0, root));
    rows.push_back(path_.substr(0, root));
    std::size_t depth = 0;
    for (std::size_t start = root; start < path_.size();) {
        std::size_t end = path_.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path_.size();
        ++depth;
        rowPaths_.push_back(path_.substr(0, end));
        rows.push_back(std::wstring(depth * kIndent, L' ') + path_.substr(start, end - start));
        start = end + 1;
    }
    const std::size_t openRow = rows.size() - 1;
    const std::wstring childPrefix = path_.back() == L'\\' ? path_ : path_ + L'\\';
    for (const std::wstring& name : subfolders(path_)) {
        rowPaths_.push_back(childPrefix + name);
        rows.push_back(std::wstring((depth + 1) * kIndent, L' ') + name);
    }

    ::SendMessageW(listBox_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(listBox_, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& row : rows)
        ::SendMessageW(listBox_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    ::SendMessageW(listBox_, LB_SETCURSEL, openRow, 0);
    ::SendMessageW(listBox_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(listBox_, nullptr, TRUE);
    ::SetWindowTextW(listBox_, path_.c_str());
}

} // namespace quelix::windows

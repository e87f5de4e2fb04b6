#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quelix::windows {

// A classic directory list on a list box: the open folder's path from the root down,
// one folder a row and each indented one step more than its parent, and below it the
// open folder's subfolders, sorted by name. Double click or Enter opens the folder of
// the selected row. It never changes the process's current directory.
class DirectoryList {
public:
    explicit DirectoryList(HWND listBox)
        : listBox_(listBox)
    {
    }

    // The open folder, as an absolute path ("C:\" at a root, no trailing "\" elsewhere).
    const std::wstring& path() const { return path_; }
    void setPath(std::wstring path);
    // Opens the folder of the selected row.
    void openSelected();

private:
    void refresh();

    HWND listBox_;
    std::wstring path_;
    std::vector<std::wstring> rowPaths_; // the folder of each row
};

} // namespace quelix::windows

#pragma once

#include "form/folder_rows.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quelix::win32_ui {

// The directory list on an owner-drawn list box, as form/folder_rows.h lays it out: the
// open folder and the folders above it with an open-folder icon, the open folder's row in
// bold, its subfolders below with a closed one. Double click or Enter opens the folder of
// the selected row. Its window text is the open folder's path, so that a test or a screen
// reader can read it with WM_GETTEXT. It never changes the process's current directory.
class DirectoryList {
public:
    explicit DirectoryList(HWND listBox)
        : listBox_(listBox)
    {
    }

    // The open folder, as an absolute path ("C:\" at a root, no trailing "\" elsewhere).
    const std::wstring& path() const { return path_; }
    void setPath(const std::wstring& path);
    // Opens the folder of the selected row.
    void openSelected();
    // Reads the folders again, so that folders made or removed meanwhile show; where the
    // open folder is gone, the nearest folder above it opens.
    void reread();
    // Type-ahead: a character typed in the list (WM_CHAR at `time`, the message's time)
    // moves to the first folder whose name starts with the letters typed (form::TypeAhead).
    void typed(wchar_t character, DWORD time);

    // The fonts of the rows: the open folder's row is bold.
    void setFonts(HFONT normal, HFONT bold);
    // Paints one row (WM_DRAWITEM).
    void draw(const DRAWITEMSTRUCT& item) const;

private:
    void refresh();

    HWND listBox_;
    HFONT normal_ = nullptr;
    HFONT bold_ = nullptr;
    std::wstring path_;
    std::vector<form::FolderRow> rows_;
    form::TypeAhead typeAhead_;
};

} // namespace quelix::win32_ui

#pragma once

#include "form/spring_form.h"
#include "win32/window_procedure.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace quelix::win32_ui {

// The spring window's profile table, built natively: a window of kProfileTableClassName
// (control_ids.h) holding the columns' captions of form::kProfileColumns over a pane of
// rows, each row its number and an edit a cell. The pane scrolls by rows and brings the
// cell that takes the focus into view, so Tab reaches every cell. It tells its parent of
// each keystroke in a cell as an edit does: WM_COMMAND with EN_CHANGE and the table's ID.
// A control of the window (WS_EX_CONTROLPARENT), so that the window's keyboard goes
// through its cells; WM_SETFONT sets its captions' and cells' font.
class ProfileGrid {
public:
    // The table, a child of `parent` with ID `id`, not placed yet.
    static std::unique_ptr<ProfileGrid> create(HINSTANCE instance, HWND parent, int id);
    ~ProfileGrid();
    ProfileGrid(const ProfileGrid&) = delete;
    ProfileGrid& operator=(const ProfileGrid&) = delete;

    HWND handle() const { return window_; }
    std::vector<form::ProfileTableRow> rows() const;
    // An empty row at the end, its first cell focused.
    void addRow();
    // The row whose cell last had the focus, else the last; nothing without rows.
    void removeRow();

private:
    ProfileGrid() = default;
    friend struct WindowProcedure<ProfileGrid>;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK paneProcedure(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT pane(UINT message, WPARAM wParam, LPARAM lParam);

    void layOut();
    void placeRows();
    void scrollTo(int top);
    int visibleRows() const;
    // The pane's width left of the cells, for the rows' numbers.
    int numberWidth() const;
    void cellFocused(int id);
    void tellParent();

    struct Row {
        HWND number = nullptr;
        HWND cells[form::kProfileColumnCount] = {};
    };
    HWND window_ = nullptr;
    HWND pane_ = nullptr;
    HWND captions_[form::kProfileColumnCount] = {};
    HFONT font_ = nullptr; // the parent's, not owned
    std::vector<Row> rows_;
    int top_ = 0; // the first row shown
    int rowHeight_ = 1;
    std::size_t focusedRow_ = static_cast<std::size_t>(-1);
    bool quiet_ = false; // while the grid moves texts itself
};

} // namespace quelix::win32_ui

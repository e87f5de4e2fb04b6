/*
 * Runs the main form window. create() registers its class and makes the window with its menu bar.
 * WM_CREATE then builds the form's controls from form::controlsInTabOrder() and sizes everything
 * for the monitor's DPI. command() sends each notification to a handler. Changes to the fields are
 * passed to the preview window and the spring window if they exist, and currentRequest() builds a
 * ConvertRequest from the fields and the directory list's folder. The message loop must offer each
 * message to translateKey(), which gives the spring window first refusal and then handles F5,
 * Enter in the directory list and dialog keyboard navigation.
 */
#include "win32/quelix_window.h"

#include "conversion/convert.h"
#include "conversion/convert_request.h"
#include "conversion/windows/utf16.h"
#include "form/captions.h"
#include "form/form_request.h"
#include "form/form_table.h"
#include "win32/control_ids.h"
#include "win32/directory_list.h"
#include "win32/drive_list.h"
#include "win32/preview_window.h"
#include "win32/spring_window.h"
#include "win32/window_metrics.h"
#include "win32/window_procedure.h"
#include "win32/window_text.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>

namespace quelix::win32_ui {
namespace {

using form::ControlKind;
using form::ControlRole;
using quelix::win32::narrow;
using quelix::win32::widen;

// The drop-down part of the drive list, below its 300 twips.
constexpr int kDriveDropDownTwips = 2400;

// There is no thick frame and no maximize box; layOut() sets the size from the form's dimensions.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// WS_EX_CONTROLPARENT lets dialog navigation go into child windows that contain controls of their
// own.
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;

// The menu bar above the form: 表示 → プレビュー, F5; ばね → ばねの設計.
HMENU makeMenuBar()
{
    // The items carry kPreviewCommandId and kSpringDesignCommandId, which command() dispatches.
    const HMENU bar = ::CreateMenu();
    const HMENU view = ::CreatePopupMenu();
    // The tab right-aligns the shortcut's text in the menu. F5 itself is handled in
    // translateKey(), not by this text.
    const std::wstring item = wide(form::caption::kPreviewItem) + L'\t' + wide(form::caption::kPreviewShortcut);
    ::AppendMenuW(view, MF_STRING, kPreviewCommandId, item.c_str());
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), wide(form::caption::kViewMenu).c_str());
    const HMENU spring = ::CreatePopupMenu();
    ::AppendMenuW(spring, MF_STRING, kSpringDesignCommandId, wide(form::caption::kSpringDesignItem).c_str());
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(spring), wide(form::caption::kSpringMenu).c_str());
    return bar;
}

} // namespace

std::unique_ptr<QuelixWindow> QuelixWindow::create(HINSTANCE instance, std::wstring startDirectory)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowProcedure<QuelixWindow>::route;
    windowClass.hInstance = instance;
    // Icon resource 1, loaded both as the large icon and at the system's small-icon size.
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClassName;
    // create() can succeed only once per process, because registering the same class name a second
    // time fails.
    if (::RegisterClassExW(&windowClass) == 0)
        return nullptr;

    // The window goes in as the creation parameter, and the menu bar becomes the window's menu.
    std::unique_ptr<QuelixWindow> window(new QuelixWindow(std::move(startDirectory)));
    // The size is set once the window knows its monitor's DPI; the title once the
    // directory list has its folder.
    const HWND created = ::CreateWindowExW(kWindowExStyle, kWindowClassName, wide(form::caption::kApplication).c_str(),
        kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, makeMenuBar(), instance, window.get());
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
    // The spring and preview windows are owned by window_, so they go first. The fonts are deleted
    // after the window so that no control still uses them.
    spring_.reset();
    preview_.reset();
    if (window_ != nullptr)
        ::DestroyWindow(window_);
    for (const HFONT font : {font_, boldFont_}) {
        if (font != nullptr)
            ::DeleteObject(font);
    }
}

LRESULT QuelixWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // createControls() must come first, because layOut() finds the controls with GetDlgItem
        // and uses directoryList_.
        createControls();
        layOut(dpiOf(window_));
        return 0;
    case WM_DPICHANGED:
        // The new DPI is in HIWORD(wParam). layOut() rebuilds the fonts and the size without
        // moving the window, and then the rectangle Windows suggests in lParam is applied.
        layOut(HIWORD(wParam));
        takeSuggestedRect(window_, lParam);
        return 0;
    case WM_ACTIVATE:
        activated(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case DM_GETDEFID:
        // Enter in a field presses Convert, as the form's default button.
        return MAKELRESULT(kConvertButtonId, DC_HASDEFID);
    case WM_MEASUREITEM:
        // Replaced with the font's height in layOut().
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
        return TRUE;
    case WM_DRAWITEM:
        // Only the directory list is owner-drawn; any other item is left undrawn and reports
        // FALSE.
        return drawItem(static_cast<int>(wParam), *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}

void QuelixWindow::activated(bool active)
{
    // The focus leaves with the window and comes back to where it was.
    if (!active) {
        // The focused control is remembered when the window deactivates.
        lastFocus_ = ::GetFocus();
        return;
    }
    ::SetFocus(
        lastFocus_ != nullptr && ::IsChild(window_, lastFocus_) ? lastFocus_ : ::GetDlgItem(window_, kConvertButtonId));
    // Folders made or removed while the user was in another window show now.
    if (directoryList_) {
        // folderChanged() then brings the drive list, the title and the spring window in line with
        // the folder that was reread.
        directoryList_->reread();
        folderChanged();
    }
}

bool QuelixWindow::drawItem(int id, const DRAWITEMSTRUCT& item)
{
    if (id != kDirectoryListId || !directoryList_)
        return false;
    directoryList_->draw(item);
    return true;
}

void QuelixWindow::command(int id, int notification)
{
    // Controls are filtered by notification code. The menu commands are not filtered, since a menu
    // sends notification 0.
    switch (id) {
    case kConvertButtonId:
        if (notification == BN_CLICKED)
            convertClicked();
        break;
    case kExitButtonId:
        if (notification == BN_CLICKED)
            exitClicked();
        break;
    case kDriveListId:
        if (notification == CBN_SELCHANGE)
            driveChanged();
        break;
    case kDirectoryListId:
        // A double-click opens the folder, and folderChanged() updates everything that shows it.
        if (notification == LBN_DBLCLK) {
            directoryList_->openSelected();
            folderChanged();
        }
        break;
    case kPreviewCommandId:
        previewChosen();
        break;
    case kSpringDesignCommandId:
        springChosen();
        break;
    case kRightHandedOptionId:
    case kLeftHandedOptionId:
        if (notification == BN_CLICKED)
            fieldsChanged();
        break;
    default:
        // The five fields the preview follows.
        if (notification == EN_CHANGE
            && std::any_of(form::kFieldRoles.begin(), form::kFieldRoles.end(),
                [id](ControlRole role) { return controlId(role) == id; }))
            fieldsChanged();
        // The spring window shows where its Convert writes: the form's folder and file name.
        if (notification == EN_CHANGE && id == controlId(ControlRole::FileNameEdit) && spring_)
            spring_->formChanged();
        break;
    }
}

void QuelixWindow::createControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    // In the order of the form's tab indexes: the window's Z order, which is the keyboard
    // order. Convert, at tab index 0, has the focus when the window opens.
    for (const form::FormControl* formControl : form::controlsInTabOrder()) {
        const wchar_t* className = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (formControl->kind) {
        case ControlKind::Label:
            style |= SS_LEFT | SS_NOPREFIX;
            break;
        case ControlKind::Edit:
            className = L"EDIT";
            // WS_GROUP on every edit and button makes each control its own group, so the arrow
            // keys do not move between them.
            style |= WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Button:
            className = L"BUTTON";
            style |= WS_TABSTOP | WS_GROUP
                | (formControl->role == ControlRole::ConvertButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            break;
        case ControlKind::Frame:
            className = L"BUTTON";
            style |= BS_GROUPBOX | WS_GROUP;
            break;
        case ControlKind::Option:
            // The two options are one group, which the first starts: the arrow keys move
            // within it, and Tab stops at the one selected.
            className = L"BUTTON";
            style |= BS_AUTORADIOBUTTON
                | (formControl->role == ControlRole::RightHandedOption ? WS_GROUP | WS_TABSTOP : 0);
            break;
        case ControlKind::DriveList:
            className = L"COMBOBOX";
            style |= WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST;
            break;
        case ControlKind::DirectoryList:
            className = L"LISTBOX";
            style |= WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED
                | LBS_HASSTRINGS;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        }
        ::CreateWindowExW(exStyle, className, wide(formControl->text).c_str(), style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(formControl->role))), instance, nullptr);
    }
    ::SendDlgItemMessageW(window_, kRightHandedOptionId, BM_SETCHECK, BST_CHECKED, 0);

    driveList_ = std::make_unique<DriveList>(::GetDlgItem(window_, kDriveListId));
    directoryList_ = std::make_unique<DirectoryList>(::GetDlgItem(window_, kDirectoryListId));
    // The folder is set before the drive list is filled, because fill() takes that folder's path.
    // folderChanged() then sets the title.
    directoryList_->setPath(startDirectory_);
    driveList_->fill(directoryList_->path());
    folderChanged();
    // Convert is also what activated() focuses on the first activation.
    lastFocus_ = ::GetDlgItem(window_, kConvertButtonId);
}

void QuelixWindow::layOut(UINT dpi)
{
    // New fonts are made for each DPI; the old ones are deleted further down, once every control
    // has the new ones.
    const HFONT font = messageFont(dpi);
    const HFONT boldFont = messageFont(dpi, true);
    const HDC dc = ::GetDC(window_);
    const HGDIOBJ previousFont = ::SelectObject(dc, font);
    // The check mark's width at this DPI, used to size the option buttons.
    const int checkWidth = systemMetric(SM_CXMENUCHECK, dpi);
    SIZE blank{};
    ::GetTextExtentPoint32W(dc, L" ", 1, &blank);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const form::FormControl& frame = form::formControl(form::kOptionFrame);
    const int dpiValue = static_cast<int>(dpi);
    for (const form::FormControl& formControl : form::kFormControls) {
        const HWND handle = ::GetDlgItem(window_, controlId(formControl.role));
        const bool inFrame = formControl.kind == ControlKind::Option;
        // Option coordinates are relative to the frame, so the frame's offset is added to place
        // them in the window.
        int left = form::twipsToPixels(formControl.left + (inFrame ? frame.left : 0), dpiValue);
        int top = form::twipsToPixels(formControl.top + (inFrame ? frame.top : 0), dpiValue);
        int width = form::twipsToPixels(formControl.width, dpiValue);
        // A combo box's height includes its drop-down list, so the drive list gets the extra twips
        // here.
        int height = form::twipsToPixels(
            formControl.height + (formControl.kind == ControlKind::DriveList ? kDriveDropDownTwips : 0), dpiValue);
        // Captions grow to their text where the font needs more room than the form gave them.
        if (formControl.kind == ControlKind::Label || formControl.kind == ControlKind::Option) {
            const std::wstring text = wide(formControl.text);
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            // An option's text needs the width of the check glyph plus one space in front of it.
            const int needed = extent.cx + (inFrame ? checkWidth + blank.cx : 0);
            width = std::max(width, needed);
            height = std::max(height, static_cast<int>(extent.cy));
        }
        ::SetWindowPos(handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ::InvalidateRect(handle, nullptr, TRUE);
    }
    ::SelectObject(dc, previousFont);
    ::ReleaseDC(window_, dc);
    ::SendDlgItemMessageW(window_, kDirectoryListId, LB_SETITEMHEIGHT, 0, metrics.tmHeight + ::MulDiv(4, dpiValue, 96));
    directoryList_->setFonts(font, boldFont);
    // Deleting the old fonts is safe only now, because every control has already switched to the
    // new ones through WM_SETFONT.
    for (const HFONT old : {font_, boldFont_}) {
        if (old != nullptr)
            ::DeleteObject(old);
    }
    font_ = font;
    boldFont_ = boldFont;

    // The client area is the form's size. adjustWindowRect adds the frame, the caption and the
    // menu (the true) at this DPI.
    RECT frameRect{0, 0, form::twipsToPixels(form::kFormWidthTwips, dpiValue),
        form::twipsToPixels(form::kFormHeightTwips, dpiValue)};
    adjustWindowRect(frameRect, kWindowStyle, kWindowExStyle, true, dpi);
    ::SetWindowPos(window_, nullptr, 0, 0, frameRect.right - frameRect.left, frameRect.bottom - frameRect.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool QuelixWindow::translateKey(MSG& message)
{
    // The spring window gets the first chance at every message.
    if (spring_ && spring_->translateKey(message))
        return true;
    const bool inWindow = message.hwnd == window_ || ::IsChild(window_, message.hwnd);
    // F5 opens the preview from the form or from the preview window itself.
    if (message.message == WM_KEYDOWN && message.wParam == VK_F5
        && (inWindow
            || (preview_ && (message.hwnd == preview_->handle() || ::IsChild(preview_->handle(), message.hwnd))))) {
        previewChosen();
        return true;
    }
    // Enter in the directory list opens the selected folder rather than pressing Convert.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN
        && message.hwnd == ::GetDlgItem(window_, kDirectoryListId)) {
        directoryList_->openSelected();
        folderChanged();
        return true;
    }
    // IsDialogMessageW is used only for the form's own messages. It gives Tab and the arrow keys,
    // and Enter presses Convert through DM_GETDEFID.
    return inWindow && ::IsDialogMessageW(window_, &message) != 0;
}

std::string QuelixWindow::fieldText(int id) const
{
    return narrow(windowText(::GetDlgItem(window_, id)));
}

ConvertRequest QuelixWindow::currentRequest() const
{
    // The file name edit, the field roles and the handedness option fill the entry.
    form::FormEntry entry;
    entry.text(ControlRole::FileNameEdit) = fieldText(kFileNameEditId);
    for (const ControlRole role : form::kFieldRoles)
        entry.text(role) = fieldText(controlId(role));
    entry.rightHanded = ::IsDlgButtonChecked(window_, kRightHandedOptionId) == BST_CHECKED;
    // The request uses the folder the directory list currently shows.
    ConvertRequest request = form::formRequest(entry, narrow(directoryList_->path()));
    // The template of the folder the program started in, whatever folder the list shows.
    request.templatePath = narrow(startDirectory_) + "\\" + std::string(kTemplateName);
    return request;
}

void QuelixWindow::convertClicked()
{
    // Convert's messages are shown in message boxes owned by the form.
    convert(currentRequest(), [this](const Message& message) {
        ::MessageBoxW(window_, widen(message.text).c_str(), kMessageBoxTitle, MB_OK);
    });
}

void QuelixWindow::previewChosen()
{
    // The preview is created once and given the current fields; after that, fieldsChanged() keeps
    // it up to date.
    if (!preview_) {
        const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window_, GWLP_HINSTANCE));
        preview_ = PreviewWindow::create(instance, window_, form::caption::kPreviewTitle);
        if (!preview_)
            return;
        preview_->setFields(currentRequest());
    }
    preview_->show();
}

void QuelixWindow::springChosen()
{
    if (!spring_) {
        const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window_, GWLP_HINSTANCE));
        // The spring window writes where the form would, under the form's file name.
        spring_ = SpringWindow::create(instance, window_, [this] { return currentRequest(); });
        if (!spring_)
            return;
    }
    spring_->show();
}

void QuelixWindow::fieldsChanged()
{
    if (preview_)
        preview_->setFields(currentRequest());
}

void QuelixWindow::exitClicked()
{
    ::DestroyWindow(window_);
}

void QuelixWindow::driveChanged()
{
    // An empty root does nothing. The folder comes from driveFolders_, which folderChanged() feeds
    // with each folder visited on a drive.
    const std::string root = narrow(driveList_->selectedRoot());
    if (root.empty())
        return;
    directoryList_->setPath(widen(driveFolders_.folderOn(root, root)));
    folderChanged();
}

void QuelixWindow::folderChanged()
{
    const std::wstring& path = directoryList_->path();
    driveList_->showDriveOf(path);
    const std::wstring root = driveList_->selectedRoot();
    // A folder on a network share has no drive letter, and no drive to remember it by.
    if (!root.empty() && path.size() >= 2 && path[1] == L':' && std::towupper(path[0]) == root[0])
        driveFolders_.remember(narrow(root), narrow(path));
    ::SetWindowTextW(window_, widen(form::windowTitle(narrow(path))).c_str());
    if (spring_)
        spring_->formChanged();
}

} // namespace quelix::win32_ui

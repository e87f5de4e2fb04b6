#pragma once

#include "form/form_table.h"
#include "form/spring_form.h"

#include <windows.h>

#include <cstddef>

// The Win32 window's names, for the window and for the tools and tests that find its
// controls with GetDlgItem. The form's controls, their roles, captions and places are
// in form/form_table.h; a control's ID follows from its role.
namespace quelix::win32_ui {

// The window's class name, by which a test finds it. Its title is form::windowTitle() of
// the open folder; message boxes carry the program's name alone.
inline constexpr wchar_t kWindowClassName[] = L"QuelixWindow";
inline constexpr wchar_t kMessageBoxTitle[] = L"Quelix";

// IDs start above IDOK and IDCANCEL, which the dialog keys send.
constexpr int controlId(form::ControlRole role)
{
    return 101 + static_cast<int>(role);
}

inline constexpr int kDriveListId = controlId(form::ControlRole::DriveList);
inline constexpr int kDirectoryListId = controlId(form::ControlRole::DirectoryList);
inline constexpr int kFileNameCaptionId = controlId(form::ControlRole::FileNameCaption);
inline constexpr int kFileNameEditId = controlId(form::ControlRole::FileNameEdit);
inline constexpr int kDiameterCaptionId = controlId(form::ControlRole::DiameterCaption);
inline constexpr int kDiameterEditId = controlId(form::ControlRole::DiameterEdit);
inline constexpr int kPitchCaptionId = controlId(form::ControlRole::PitchCaption);
inline constexpr int kPitchEditId = controlId(form::ControlRole::PitchEdit);
inline constexpr int kTurnsCaptionId = controlId(form::ControlRole::TurnsCaption);
inline constexpr int kTurnsEditId = controlId(form::ControlRole::TurnsEdit);
inline constexpr int kDirectionFrameId = controlId(form::ControlRole::DirectionFrame);
inline constexpr int kRightHandedOptionId = controlId(form::ControlRole::RightHandedOption);
inline constexpr int kLeftHandedOptionId = controlId(form::ControlRole::LeftHandedOption);
inline constexpr int kDiameterIncrementCaptionId = controlId(form::ControlRole::DiameterIncrementCaption);
inline constexpr int kDiameterIncrementEditId = controlId(form::ControlRole::DiameterIncrementEdit);
inline constexpr int kPitchIncrementCaptionId = controlId(form::ControlRole::PitchIncrementCaption);
inline constexpr int kPitchIncrementEditId = controlId(form::ControlRole::PitchIncrementEdit);
inline constexpr int kConvertButtonId = controlId(form::ControlRole::ConvertButton);
inline constexpr int kExitButtonId = controlId(form::ControlRole::ExitButton);

// The directory list's rows carry these flags as their item data (LB_GETITEMDATA).
inline constexpr LONG_PTR kOpenIconRow = 1; // drawn with the open-folder icon
inline constexpr LONG_PTR kOpenFolderRow = 2; // the open folder, drawn in bold

// The menu bar: 表示 → プレビュー (F5), ばね → ばねの設計.
inline constexpr int kPreviewCommandId = 201;
inline constexpr int kSpringDesignCommandId = 202;

// The preview window and its parts. Each view is a child window of kPreviewViewClassName;
// the figures are static controls whose text is the figure.
inline constexpr wchar_t kPreviewClassName[] = L"QuelixPreview";
inline constexpr wchar_t kPreviewViewClassName[] = L"QuelixPreviewView";
inline constexpr int kTopViewId = 301;
inline constexpr int kFrontViewId = 302;
inline constexpr int kTurnedViewId = 303;
inline constexpr int kRefusalMessageId = 310; // the refusal, shown in place of the views
inline constexpr int kVertexCountId = 321;
inline constexpr int kTotalHeightId = 322;
inline constexpr int kFinalDiameterId = 323;
inline constexpr int kFinalPitchId = 324;
inline constexpr int kHelixLengthId = 325;
// A spring's figures take more lines, from kVertexCountId on: line n has ID
// kVertexCountId + n (form::previewFigures() names what each shows).
inline constexpr int kPreviewFigureValueId = kVertexCountId;
// Line n's caption: kPreviewFigureCaptionId + n.
inline constexpr int kPreviewFigureCaptionId = 341;
// コピー in the preview's context menu: all its figures as key=value lines.
inline constexpr int kCopyFiguresCommandId = 360;

// The spring window (ばね → ばねの設計), a window of its own owned by the form. Its
// controls, their roles, captions and places are in form/spring_form.h; a control's ID
// follows from its role, above the preview's IDs.
inline constexpr wchar_t kSpringClassName[] = L"QuelixSpring";

constexpr int springControlId(form::SpringControlRole role)
{
    return 401 + static_cast<int>(role);
}

// The profile's table (springControlId(SpringControlRole::ProfileTable)) is a window of
// kProfileTableClassName: the columns' captions (static controls) over the rows' pane,
// which scrolls; in the pane, each row's number (a static control) and its cells (edits).
// The IDs below are the pane's and its children's, within their parents.
inline constexpr wchar_t kProfileTableClassName[] = L"QuelixProfileTable";
inline constexpr int kProfileRowsId = 2;
constexpr int profileColumnCaptionId(std::size_t column)
{
    return 10 + static_cast<int>(column);
}
constexpr int profileCellId(std::size_t row, std::size_t column)
{
    return 100 + static_cast<int>(row * form::kProfileColumnCount + column);
}

} // namespace quelix::win32_ui

#pragma once

// The controls of the Quelix window and their IDs, for the window and for the tools and
// tests that find its controls with GetDlgItem. The window names each control by its
// role; the form name is the one the form gives it, as in the Qt window.
//
//   Form name  Role                         Member / ID
//   Drive1     drive of the output folder   driveList         kDriveListId
//   Dir1       output folder                directoryList     kDirectoryListId
//   Label2     caption "出力ファイル名"     fileNameCaption   kFileNameCaptionId
//   Text10     output file name             fileNameEdit      kFileNameEditId
//   Label1     caption "直径"               diameterCaption   kDiameterCaptionId
//   Text1      diameter D                   diameterEdit      kDiameterEditId
//   Label3     caption "ピッチ"             pitchCaption      kPitchCaptionId
//   Text2      pitch P                      pitchEdit         kPitchEditId
//   Label4     caption "巻数"               turnsCaption      kTurnsCaptionId
//   Text3      number of turns N            turnsEdit         kTurnsEditId
//   Frame1     winding direction            directionFrame    kDirectionFrameId
//   Option1    right-handed                 rightHandedOption kRightHandedOptionId
//   Option2    left-handed                  leftHandedOption  kLeftHandedOptionId
//   Label5     caption "径増分"             diameterIncrementCaption  kDiameterIncrementCaptionId
//   Text4      diameter increment per turn  diameterIncrementEdit     kDiameterIncrementEditId
//   Label6     caption "ピッチ増分"         pitchIncrementCaption     kPitchIncrementCaptionId
//   Text5      pitch increment per turn     pitchIncrementEdit        kPitchIncrementEditId
//   Command1   Convert                      convertButton     kConvertButtonId
//   Command2   Exit                         exitButton        kExitButtonId
namespace quelix::windows {

// The window's class name and title, by which a test finds it.
inline constexpr wchar_t kWindowClassName[] = L"QuelixWindow";
inline constexpr wchar_t kWindowTitle[] = L"Quelix";

// IDs start above IDOK and IDCANCEL, which the dialog keys send.
inline constexpr int kDriveListId = 101;
inline constexpr int kDirectoryListId = 102;
inline constexpr int kFileNameCaptionId = 103;
inline constexpr int kFileNameEditId = 104;
inline constexpr int kDiameterCaptionId = 105;
inline constexpr int kDiameterEditId = 106;
inline constexpr int kPitchCaptionId = 107;
inline constexpr int kPitchEditId = 108;
inline constexpr int kTurnsCaptionId = 109;
inline constexpr int kTurnsEditId = 110;
inline constexpr int kDirectionFrameId = 111;
inline constexpr int kRightHandedOptionId = 112;
inline constexpr int kLeftHandedOptionId = 113;
inline constexpr int kDiameterIncrementCaptionId = 114;
inline constexpr int kDiameterIncrementEditId = 115;
inline constexpr int kPitchIncrementCaptionId = 116;
inline constexpr int kPitchIncrementEditId = 117;
inline constexpr int kConvertButtonId = 118;
inline constexpr int kExitButtonId = 119;

// The directory list's window text is the path of its open folder, so that a test or
// a screen reader can read it with WM_GETTEXT.

} // namespace quelix::windows

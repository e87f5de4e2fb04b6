#pragma once

#include <string_view>

// Every caption the windows show, in UTF-8, in one place: the Qt window and the Win32
// window both read them from here, and so do their tests.
namespace quelix::form::caption {

inline constexpr std::string_view kApplication = "Quelix";
// Between the program's name and the open folder in the window title.
inline constexpr std::string_view kTitleSeparator = " — ";

// The form.
inline constexpr std::string_view kFileName = "出力ファイル名";
inline constexpr std::string_view kDiameter = "直径";
inline constexpr std::string_view kPitch = "ピッチ";
inline constexpr std::string_view kTurns = "巻数";
inline constexpr std::string_view kDirection = "巻方向";
inline constexpr std::string_view kRightHanded = "右";
inline constexpr std::string_view kLeftHanded = "左";
inline constexpr std::string_view kDiameterIncrement = "径増分";
inline constexpr std::string_view kPitchIncrement = "ピッチ増分";
inline constexpr std::string_view kConvert = "変\u3000換"; // an ideographic space between the two
inline constexpr std::string_view kExit = "終\u3000了";

// The menu bar above the form.
inline constexpr std::string_view kViewMenu = "表示";
inline constexpr std::string_view kPreviewItem = "プレビュー";
inline constexpr std::string_view kPreviewShortcut = "F5";

// The preview window.
inline constexpr std::string_view kPreviewTitle = "プレビュー — Quelix";
inline constexpr std::string_view kTopView = "上から (X–Y)";
inline constexpr std::string_view kFrontView = "正面から (X–Z)";
inline constexpr std::string_view kTurnedView = "立体（ドラッグで回転）";
inline constexpr std::string_view kVertexCount = "頂点の数";
inline constexpr std::string_view kTotalHeight = "全体の高さ";
inline constexpr std::string_view kFinalDiameter = "最後の直径";
inline constexpr std::string_view kFinalPitch = "最後のピッチ";
inline constexpr std::string_view kHelixLength = "らせんの長さ";

} // namespace quelix::form::caption

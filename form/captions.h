#pragma once

#include "conversion/field_captions.h"
#include "conversion/messages.h"

#include <string_view>

// Every caption the windows show, in UTF-8, in one place: the Qt window and the Win32
// window both read them from here, and so do their tests.
namespace quelix::form::caption {

inline constexpr std::string_view kApplication = "Quelix";
// Between the program's name and the open folder in the window title.
inline constexpr std::string_view kTitleSeparator = " — ";

// The form.
inline constexpr std::string_view kFileName = "出力ファイル名";
inline constexpr std::string_view kDiameter = field_caption::kDiameter;
inline constexpr std::string_view kPitch = field_caption::kPitch;
inline constexpr std::string_view kTurns = field_caption::kTurns;
inline constexpr std::string_view kDirection = "巻方向";
inline constexpr std::string_view kRightHanded = "右";
inline constexpr std::string_view kLeftHanded = "左";
inline constexpr std::string_view kDiameterIncrement = field_caption::kDiameterIncrement;
inline constexpr std::string_view kPitchIncrement = field_caption::kPitchIncrement;
inline constexpr std::string_view kConvert = "変\u3000換"; // an ideographic space between the two
inline constexpr std::string_view kExit = "終\u3000了";

// The menu bar above the form; "&" marks the menu's access key (Alt+V), shown underlined
// after the name in parentheses, as Japanese menus write it.
inline constexpr std::string_view kViewMenu = "表示(&V)";
inline constexpr std::string_view kPreviewItem = "プレビュー";
inline constexpr std::string_view kPreviewShortcut = "F5";

// The preview window.
inline constexpr std::string_view kPreviewTitle = "プレビュー — Quelix";
// The spring window's own preview.
inline constexpr std::string_view kSpringPreviewTitle = "ばねのプレビュー — Quelix";
inline constexpr std::string_view kTopView = "上から (X–Y)";
inline constexpr std::string_view kFrontView = "正面から (X–Z)";
inline constexpr std::string_view kTurnedView = "立体（ドラッグで回転）";
inline constexpr std::string_view kVertexCount = "頂点の数";
inline constexpr std::string_view kTotalHeight = "全体の高さ";
inline constexpr std::string_view kFinalDiameter = "最後の直径";
inline constexpr std::string_view kFinalPitch = "最後のピッチ";
inline constexpr std::string_view kHelixLength = "らせんの長さ";
// A spring's preview: the spring's own figures, then its polyline's where they differ.
inline constexpr std::string_view kDensityFigure = "密度 (g/cm³)";
inline constexpr std::string_view kPolylineVertexCount = "折れ線の頂点の数";
inline constexpr std::string_view kPolylineHeight = "折れ線の高さ (mm)";
inline constexpr std::string_view kPolylineFinalPitch = "折れ線の最後のピッチ (mm)";
inline constexpr std::string_view kPolylineFinalDiameter = "折れ線の最後の直径 (mm)";
inline constexpr std::string_view kPolylineLength = "折れ線の長さ (mm)";

// The spring window, opened from the menu ばね → ばねの設計.
inline constexpr std::string_view kSpringMenu = "ばね(&S)";
inline constexpr std::string_view kSpringDesignItem = "ばねの設計";
inline constexpr std::string_view kSpringTitle = "ばねの設計 — Quelix";
inline constexpr std::string_view kEndType = "端部";
inline constexpr std::string_view kWire = "線径 d (mm)";
inline constexpr std::string_view kMeanDiameter = "平均径 D (mm)";
inline constexpr std::string_view kOuterDiameter = "外径 (mm)";
inline constexpr std::string_view kActiveCoils = "有効巻数 Na";
inline constexpr std::string_view kActivePitch = "ピッチ p (mm)";
inline constexpr std::string_view kFreeLength = "自由長 L0 (mm)";
inline constexpr std::string_view kDeadCoils = "座巻数（片側）";
inline constexpr std::string_view kTransition = "遷移角 (°)";
inline constexpr std::string_view kSpringDiameterIncrement = "径増分 (mm/巻)";
inline constexpr std::string_view kRightHandedChoice = "右巻";
inline constexpr std::string_view kLeftHandedChoice = "左巻";
inline constexpr std::string_view kMaterial = "材料";
inline constexpr std::string_view kShearModulus = "横弾性係数 G (N/mm²)";
inline constexpr std::string_view kClearance = "すき間 (mm)";
inline constexpr std::string_view kSpringFigures = "ばねの諸元";
inline constexpr std::string_view kTotalCoilsFigure = "総巻数 Nt";
inline constexpr std::string_view kActiveCoilsFigure = "有効巻数 Na";
inline constexpr std::string_view kFreeLengthFigure = "自由長 L0 (mm)";
inline constexpr std::string_view kSolidHeightFigure = "密着高さ Hs (mm)";
inline constexpr std::string_view kSpringRateFigure = "ばね定数 k (N/mm)";
inline constexpr std::string_view kSpringIndexFigure = "ばね指数 c";
inline constexpr std::string_view kWahlFactorFigure = "応力修正係数 κ";
inline constexpr std::string_view kSolidLoadFigure = "密着荷重 (N)";
inline constexpr std::string_view kSolidStressFigure = "密着時の応力 τ (N/mm²)";
inline constexpr std::string_view kOuterDiameterFigure = "外径 (mm)";
inline constexpr std::string_view kInnerDiameterFigure = "内径 (mm)";
inline constexpr std::string_view kWireLengthFigure = "素線の長さ (mm)";
inline constexpr std::string_view kMassFigure = "質量 (g)";
inline constexpr std::string_view kSpringPreview = "プレビュー";
inline constexpr std::string_view kClose = "閉じる";
// Copies every figure as text, key=value lines as quelix-convert --figures prints them.
inline constexpr std::string_view kCopyFigures = "コピー";
// Where the spring window's Convert writes.
inline constexpr std::string_view kDestination = "出力先";
// The spring window's profile table: the pitch and the mean diameter by rows.
inline constexpr std::string_view kProfile = "プロファイル";
inline constexpr std::string_view kProfileCoils = "巻数";
inline constexpr std::string_view kProfilePitch = "ピッチ";
inline constexpr std::string_view kProfileDiameter = "平均径";
inline constexpr std::string_view kAddProfileRow = "行を追加";
inline constexpr std::string_view kRemoveProfileRow = "行を削除";
// The mean diameter as the spring window's notes name it, as its field does.
inline constexpr std::string_view kMeanDiameterWords = "平均径 D";
// Before each warning in the notes, as quelix-convert writes it.
inline constexpr std::string_view kWarningPrefix = messages::kWarningPrefix;
// The spring window's working points, design from loads and checks.
inline constexpr std::string_view kDesignMethod = "設計の方法";
inline constexpr std::string_view kFromShape = "形状から";
inline constexpr std::string_view kFromLoads = "荷重から";
inline constexpr std::string_view kHeight1 = "指定高さ1 (mm)";
inline constexpr std::string_view kLoad1 = "荷重1 (N)";
inline constexpr std::string_view kHeight2 = "指定高さ2 (mm)";
inline constexpr std::string_view kLoad2 = "荷重2 (N)";
inline constexpr std::string_view kSeating = "座面の条件";
inline constexpr std::string_view kTensileStrength = "引張強さ σB (N/mm²)";
inline constexpr std::string_view kYoungsModulus = "ヤング率 E (N/mm²)";
inline constexpr std::string_view kGrade = "等級";
inline constexpr std::string_view kNoGrade = "なし";
inline constexpr std::string_view kGradeSuffix = "級";
inline constexpr std::string_view kOutput = "出力";
inline constexpr std::string_view kCentreLineOutput = "中心線";
inline constexpr std::string_view kWireDxfOutput = "線材モデル（DXF）";
inline constexpr std::string_view kWireStlOutput = "線材モデル（STL）";
inline constexpr std::string_view kSheetOutput = "ばね図（JIS）";
inline constexpr std::string_view kCheckFigures = "作動点と判定";
// After the figures of a conical spring.
inline constexpr std::string_view kConicalRateNote
    = "円すいばね: ばね定数は平均径が直線的に変わるものとして求めています。";

} // namespace quelix::form::caption

#pragma once

#include "conversion/file_error.h"

#include <string>
#include <string_view>

namespace quelix::messages {

// What a run tells the user, word for word.
inline constexpr std::string_view kFileNameMissing = "ファイル名を入力してください。";
inline constexpr std::string_view kDiameterMissing = "直径を入力してください。";
inline constexpr std::string_view kPitchMissing = "ピッチを入力してください。";
inline constexpr std::string_view kTooManyTurns = "巻数が多すぎます。10000巻以下にしてください。";
inline constexpr std::string_view kCoordinatesTooLarge
    = "図形の座標が大きすぎて書けません。直径、ピッチ、増分の値を小さくしてください。";
inline constexpr std::string_view kConverted = "変換しました";
// The drawing was going to a stream (standard output), which stopped taking it.
inline constexpr std::string_view kCannotWriteDestination = "図面を出力先に書き込めません。";
// The memory ran out during a run (ulimit -v, or a machine that has no more to give).
inline constexpr std::string_view kOutOfMemory = "メモリが足りないため、変換できません。";

// The template's refusals, naming it as `templateName`: "PreData.txtファイルが存在しません"
// and so on for the default one.
std::string templateMissing(std::string_view templateName);
std::string templateUnreadable(std::string_view templateName);
std::string templateWithoutEntities(std::string_view templateName);

// "<field caption>の値が大きすぎます。" for a number beyond the range of a double.
std::string valueTooLarge(std::string_view fieldCaption);

// Names the file and, where there is one, the reason in words a user knows.
std::string cannotWrite(std::string_view path, FileError error);

// Names the link that was not followed, and the file it stood for.
std::string untrustedLink(std::string_view link, std::string_view path);

} // namespace quelix::messages

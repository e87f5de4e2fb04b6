#include "conversion/messages.h"

#include <cerrno>

namespace quelix::messages {
namespace {

std::string_view reasonFor(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return "フォルダが存在しないため、";
    case EACCES:
    case EPERM:
        return "書き込む権限がないため、";
    case EISDIR:
        return "同じ名前のフォルダがあるため、";
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空き容量が足りないため、";
    case EROFS:
        return "読み取り専用のドライブのため、";
    case ENAMETOOLONG:
        return "ファイル名が長すぎるため、";
    default:
        return {};
    }
}

} // namespace

std::string valueTooLarge(std::string_view fieldCaption)
{
    return std::string(fieldCaption) + "の値が大きすぎます。";
}

std::string cannotWrite(std::string_view path, int errorNumber)
{
    std::string text(reasonFor(errorNumber));
    text.append("ファイル「").append(path).append("」に書き込めません。");
    return text;
}

} // namespace quelix::messages

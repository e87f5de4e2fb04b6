#include "form/folder_rows.h"

#include "form/captions.h"

#include <algorithm>

namespace quelix::form {
namespace {

// Bytes as unsigned, so that the bytes of non-ASCII names sort after ASCII letters.
unsigned char asciiLower(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool byName(const Folder& a, const Folder& b)
{
    const auto lower = [](char x, char y) { return asciiLower(x) < asciiLower(y); };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), lower))
        return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(), lower))
        return false;
    const auto byByte = [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); };
    // Names that differ only in case keep one order.
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), byByte);
}

bool startsWithIgnoringCase(std::string_view name, std::string_view word)
{
    return name.size() >= word.size() && std::equal(word.begin(), word.end(), name.begin(), [](char a, char b) {
        return asciiLower(a) == asciiLower(b);
    });
}

// Whether `word` is one character (of however many bytes) typed over and over.
bool isOneCharacterRepeated(std::string_view word, std::size_t characterBytes)
{
    if (characterBytes == 0 || word.size() % characterBytes != 0)
        return false;
    for (std::size_t at = characterBytes; at < word.size(); at += characterBytes) {
        if (word.substr(at, characterBytes) != word.substr(0, characterBytes))
            return false;
    }
    return true;
}

} // namespace

std::size_t TypeAhead::type(
    std::string_view typed, long long milliseconds, const std::vector<FolderRow>& rows, std::size_t highlighted)
{
    if (typed.empty() || rows.empty())
        return highlighted;
    if (word_.empty() || milliseconds - last_ > kTypeAheadPauseMilliseconds || milliseconds < last_)
        word_.clear();
    last_ = milliseconds;
    word_.append(typed);
    // A letter typed again steps through the names that start with it; a longer word is
    // looked for from the highlighted row itself, so that typing on keeps the row found.
    const bool stepping = word_.size() > typed.size() && isOneCharacterRepeated(word_, typed.size());
    const std::string_view wanted = stepping ? typed : std::string_view(word_);
    const bool fresh = word_.size() == typed.size();
    const std::size_t start = std::min(highlighted, rows.size() - 1) + (stepping || fresh ? 1 : 0);
    for (std::size_t step = 0; step < rows.size(); ++step) {
        const std::size_t row = (start + step) % rows.size();
        if (startsWithIgnoringCase(rows[row].name, wanted))
            return row;
    }
    return highlighted;
}

std::string rowText(const FolderRow& row)
{
    return std::string(row.level * kIndentPerLevel, ' ') + row.name;
}

std::vector<FolderRow> folderRows(const std::vector<Folder>& chain, std::vector<Folder> subfolders)
{
    std::vector<FolderRow> rows;
    rows.reserve(chain.size() + subfolders.size());
    for (std::size_t level = 0; level < chain.size(); ++level)
        rows.push_back({chain[level].path, chain[level].name, level, FolderIcon::Open, level + 1 == chain.size()});
    std::sort(subfolders.begin(), subfolders.end(), byName);
    for (Folder& subfolder : subfolders)
        rows.push_back({std::move(subfolder.path), std::move(subfolder.name), chain.size(), FolderIcon::Closed, false});
    return rows;
}

std::size_t openFolderRow(const std::vector<FolderRow>& rows)
{
    const auto open = std::find_if(rows.begin(), rows.end(), [](const FolderRow& row) { return row.isOpenFolder; });
    return static_cast<std::size_t>(open - rows.begin());
}

std::size_t rootLength(std::string_view path, PathStyle style)
{
    if (style == PathStyle::Posix)
        return std::min<std::size_t>(1, path.size());
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // "\\server\share\": up to the separator after the share.
        std::size_t separators = 0;
        for (std::size_t i = 2; i < path.size(); ++i) {
            if (path[i] == '\\' && ++separators == 2)
                return i + 1;
        }
        return path.size();
    }
    return std::min<std::size_t>(3, path.size());
}

std::vector<Folder> folderChain(std::string_view folder, PathStyle style)
{
    const char separator = style == PathStyle::Windows ? '\\' : '/';
    const std::size_t root = rootLength(folder, style);
    std::vector<Folder> chain{{std::string(folder.substr(0, root)), std::string(folder.substr(0, root))}};
    for (std::size_t start = root; start < folder.size();) {
        std::size_t end = folder.find(separator, start);
        if (end == std::string_view::npos)
            end = folder.size();
        chain.push_back({std::string(folder.substr(0, end)), std::string(folder.substr(start, end - start))});
        start = end + 1;
    }
    return chain;
}

ListRestore placeAfterReading(const std::vector<FolderRow>& rows, bool sameFolder, const ListPlace& before)
{
    ListRestore restore;
    restore.highlighted = openFolderRow(rows);
    if (!sameFolder || rows.empty())
        return restore;
    const auto kept = std::find_if(
        rows.begin(), rows.end(), [&](const FolderRow& row) { return row.path == before.highlightedFolder; });
    if (kept != rows.end())
        restore.highlighted = static_cast<std::size_t>(kept - rows.begin());
    restore.keepsTopRow = true;
    restore.topRow = std::min(before.topRow, rows.size() - 1);
    return restore;
}

std::string DriveFolders::folderOn(const std::string& drive, const std::string& root) const
{
    const auto found = folders_.find(drive);
    return found == folders_.end() ? root : found->second;
}

std::string windowTitle(std::string_view folder)
{
    std::string title(caption::kApplication);
    if (!folder.empty())
        title.append(caption::kTitleSeparator).append(folder);
    return title;
}

} // namespace quelix::form

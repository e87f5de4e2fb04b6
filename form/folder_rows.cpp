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

} // namespace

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

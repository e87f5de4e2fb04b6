#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// What the directory list of either window shows, worked out without a toolkit: the
// open folder and the folders above it, then its subfolders, each a row indented by its
// depth, with the icon and mark that tell the open folder from the others. Paths and
// names are the file system's own bytes (UTF-8 on Windows), whatever a window shows.
namespace quelix::form {

enum class FolderIcon { Open, Closed };

struct FolderRow {
    std::string path; // the folder this row opens, as the file system spells it
    std::string name; // the last part of the path; the whole path at a root
    std::size_t level = 0; // 0 for the root
    FolderIcon icon = FolderIcon::Closed;
    bool isOpenFolder = false; // the folder a run writes into
};

// Blanks before a row's name per level below the root.
inline constexpr std::size_t kIndentPerLevel = 2;

// The text of a row: its name behind its indent.
std::string rowText(const FolderRow& row);

// A folder: its path, and its name as the row shows it.
struct Folder {
    std::string path;
    std::string name;
};

// The rows for the open folder: `chain` is the root, each folder below it and the open
// folder last (open icons); `subfolders` are the open folder's subfolders (closed icons),
// put in order by name, without regard to ASCII letter case.
std::vector<FolderRow> folderRows(const std::vector<Folder>& chain, std::vector<Folder> subfolders);

// The row of the open folder.
std::size_t openFolderRow(const std::vector<FolderRow>& rows);

// How a file system spells its paths: "/" and "/home/me" (POSIX); "C:\", "C:\Users\me"
// and "\\server\share\folder" (Windows).
enum class PathStyle { Posix, Windows };

// The length of the root of an absolute path: "/", "C:\" or "\\server\share\".
std::size_t rootLength(std::string_view path, PathStyle style);

// The root and each folder down to `folder` (absolute, without a trailing separator but
// at its root), each with its name as the list shows it: the root's is its whole path.
std::vector<Folder> folderChain(std::string_view folder, PathStyle style);

// `folder` where it still is a folder, else the nearest folder above it that is (the root
// at worst): the list climbs there when the open folder was removed meanwhile.
template <typename IsFolder> std::string nearestExistingFolder(std::string folder, PathStyle style, IsFolder isFolder)
{
    const char separator = style == PathStyle::Windows ? '\\' : '/';
    while (folder.size() > rootLength(folder, style) && !isFolder(folder))
        folder.resize(std::max(folder.find_last_of(separator), rootLength(folder, style)));
    return folder;
}

// Where the list stands before it is read again: the folder of its highlighted row and
// its first visible row.
struct ListPlace {
    std::string highlightedFolder;
    std::size_t topRow = 0;
};
// Where it stands after: read again in the same folder (`sameFolder`), it keeps the
// highlighted row (by its folder, where it is still there) and its scrolling; opened on
// another folder, it highlights the open folder and scrolls only as far as needed to show
// it (`keepsTopRow` false).
struct ListRestore {
    std::size_t highlighted = 0;
    bool keepsTopRow = false;
    std::size_t topRow = 0;
};
ListRestore placeAfterReading(const std::vector<FolderRow>& rows, bool sameFolder, const ListPlace& before);

// Type-ahead in a folder list: the letters typed in quick succession spell the start of a
// folder's name (its row's indent not counted), and the list moves to the first row at
// or after the highlighted one whose name starts so, without regard to ASCII letter case,
// wrapping round. The same letter typed again moves on to the next row that starts with
// it, as Windows' own lists do. A pause longer than kTypeAheadPauseMilliseconds starts a
// new word.
inline constexpr long long kTypeAheadPauseMilliseconds = 1000;
class TypeAhead {
public:
    // The row to move to once `typed` (one key's text, UTF-8) is typed at `milliseconds`
    // with row `highlighted` highlighted: `highlighted` itself where no name starts so.
    std::size_t type(
        std::string_view typed, long long milliseconds, const std::vector<FolderRow>& rows, std::size_t highlighted);

private:
    std::string word_;
    long long last_ = 0;
};

// The folder last open on each drive, so that coming back to a drive finds its folder.
class DriveFolders {
public:
    void remember(const std::string& drive, const std::string& folder) { folders_[drive] = folder; }
    // The folder to open on `drive`: the last one open there, else the drive's root.
    std::string folderOn(const std::string& drive, const std::string& root) const;

private:
    std::map<std::string, std::string> folders_;
};

// The window title that shows the open folder: "Quelix — C:\Users\me\図面". `folder`
// is the folder as the user reads it (UTF-8).
std::string windowTitle(std::string_view folder);

} // namespace quelix::form

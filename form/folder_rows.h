#pragma once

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

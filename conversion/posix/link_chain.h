#pragma once

#include <string>

namespace quelix {

// Follows a target that is a symbolic link, through every link in a row, to the file it
// names, whether that exists or not, so that the drawing replaces that file and the link
// stays. Returns 0, the errno that stopped it, or kUntrustedLink for a link in a sticky
// folder that anyone may write which neither this user nor the folder's owner made (the
// kernel's rule for protected links); `path` then names that link. The replacement file writes where this
// leads, and the batch's check for rows that meet in one file looks there too.
inline constexpr int kUntrustedLink = -1;
int followLinks(std::string& path);

// The folder part of a path: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string& path);

} // namespace quelix

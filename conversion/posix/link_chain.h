#pragma once

#include <string>

namespace quelix {

// What followLinks() returns for a link it does not follow; `path` is then that link.
inline constexpr int kUntrustedLink = -1;

// Follows a target that is a symbolic link, through every link in a row, to the file it
// names, whether that exists or not, so that the drawing replaces that file and the link
// stays. Returns 0 or the errno that stopped it. The replacement file writes where this
// leads, and the batch's check for rows that meet in one file looks there too.
// Links are followed as the kernel's rule for protected links has it: in a sticky
// folder that anyone may write, such as /tmp, only a link of this user or of the
// folder's owner, as anyone could have put one there to send a write elsewhere; any
// other gives kUntrustedLink.
int followLinks(std::string& path);

// The folder part of a path: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string& path);

} // namespace quelix

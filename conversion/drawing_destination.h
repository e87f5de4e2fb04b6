#pragma once

#include <cstdint>
#include <string>

namespace quelix {

// Where a drawing written to a path lands, found as the replacement file finds it: the
// links the target is followed through, then the folder by its identity on the system,
// so that two spellings of one file (a link, "./", a bind mount, letter case where the
// file system ignores it) give equal destinations.
struct DrawingDestination {
    bool found = false; // false when the folder cannot be reached: a run would fail there
    std::uint64_t volume = 0; // the folder's device, or volume serial number
    std::uint64_t folder = 0; // the folder's inode, or file index
    std::string name; // the file's name in the folder, folded where letter case is ignored
    std::string resolvedPath; // the path after the target's own links are followed
    bool throughLink = false; // the path itself names a link, followed to `resolvedPath`
    bool ignoresCase = false; // the folder's file system takes "A.dxf" and "a.dxf" for one file
};

// `path` is UTF-8 on every platform.
DrawingDestination locateDrawing(const std::string& path);

} // namespace quelix

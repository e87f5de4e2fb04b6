#pragma once

#include <filesystem>
#include <string>

namespace quelix {

// The path this platform's file functions take for `path`, which is UTF-8 as every path
// inside the program is. On Windows a path whose bytes are not UTF-8 (a name from a table
// saved in Shift-JIS) is read in the system's ANSI code page, as the drawing's path is.
std::filesystem::path nativePath(const std::string& path);

} // namespace quelix

#include "conversion/native_path.h"

#include "conversion/windows/utf16.h"

namespace quelix {

// Made from UTF-16: a path made from a std::string would take it in the C library's
// locale, and no Japanese name would be found.
std::filesystem::path nativePath(const std::string& path)
{
    return std::filesystem::path(win32::widenPath(path));
}

} // namespace quelix

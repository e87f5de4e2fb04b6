#include "conversion/native_path.h"

namespace quelix {

// A POSIX path is its bytes.
std::filesystem::path nativePath(const std::string& path)
{
    return std::filesystem::path(path);
}

} // namespace quelix

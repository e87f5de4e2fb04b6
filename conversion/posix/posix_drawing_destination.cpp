#include "conversion/drawing_destination.h"

#include "conversion/posix/link_chain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#endif

namespace quelix {
namespace {

// Whether the file system takes names that differ in letter case for one file: FAT and
// exFAT always, ext4 and tmpfs in a folder made case-insensitive (chattr +F).
bool ignoresCase([[maybe_unused]] int folder)
{
#ifdef __linux__
    constexpr long kFatMagic = 0x4d44;
    constexpr long kExfatMagic = 0x2011BAB0;
    struct statfs fileSystem { };
    if (::fstatfs(folder, &fileSystem) == 0
        && (static_cast<long>(fileSystem.f_type) == kFatMagic || static_cast<long>(fileSystem.f_type) == kExfatMagic))
        return true;
#ifdef FS_CASEFOLD_FL
    int flags = 0;
    if (::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0)
        return (flags & FS_CASEFOLD_FL) != 0;
#endif
#endif
    return false;
}

std::string asciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

DrawingDestination locateDrawing(const std::string& path)
{
    DrawingDestination destination;
    if (path.find('\0') != std::string::npos)
        return destination;
    std::string resolved = path;
    if (followLinks(resolved) != 0)
        return destination;
    const std::size_t slash = resolved.rfind('/');
    std::string name = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return destination;
    // Read access lets the folder's flags be asked; a folder that may only be searched
    // is still written into, and keeps only its identity.
    int folder = ::open(folderOf(resolved).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool readable = folder >= 0;
#ifdef O_PATH
    if (!readable)
        folder = ::open(folderOf(resolved).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
    if (folder < 0)
        return destination;
    struct stat status { };
    if (::fstat(folder, &status) == 0) {
        destination.found = true;
        destination.volume = static_cast<std::uint64_t>(status.st_dev);
        destination.folder = static_cast<std::uint64_t>(status.st_ino);
        destination.ignoresCase = readable && ignoresCase(folder);
        destination.name = destination.ignoresCase ? asciiLower(name) : name;
        destination.throughLink = resolved != path;
        destination.resolvedPath = std::move(resolved);
    }
    ::close(folder);
    return destination;
}

} // namespace quelix

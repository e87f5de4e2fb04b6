#include "conversion/drawing_destination.h"

#include "conversion/windows/utf16.h"

#include <windows.h>

#include <vector>

namespace quelix {

DrawingDestination locateDrawing(const std::string& path)
{
    DrawingDestination destination;
    if (path.find('\0') != std::string::npos)
        return destination;
    const std::wstring widePath = win32::widenPath(path);
    if (widePath.empty())
        return destination;
    // The full path, "." and ".." settled, as the file system will be asked for it.
    const DWORD size = ::GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return destination;
    std::vector<wchar_t> full(size);
    wchar_t* namePart = nullptr;
    const DWORD length = ::GetFullPathNameW(widePath.c_str(), size, full.data(), &namePart);
    if (length == 0 || length >= size || namePart == nullptr || *namePart == L'\0')
        return destination;
    std::wstring name(namePart);
    const std::wstring folderPath(full.data(), static_cast<std::size_t>(namePart - full.data()));
    // No access asked: a folder is opened for its identity alone.
    const HANDLE folder = ::CreateFileW(folderPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return destination;
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(folder, &information) != 0) {
        destination.found = true;
        destination.volume = information.dwVolumeSerialNumber;
        destination.folder = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
        // Windows' file systems ignore letter case: names are compared in upper case, as
        // NTFS compares them, for every script that has case.
        destination.ignoresCase = true;
        ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
        destination.name = win32::narrow(name);
        // The writer follows no link of its own here: the path is the file it writes.
        destination.resolvedPath = path;
    }
    ::CloseHandle(folder);
    return destination;
}

} // namespace quelix

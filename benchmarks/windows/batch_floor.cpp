// The floor of a batch on Windows: the drawings already in memory, put in their files the
// way a batch commits them there, each in turn: written into a new temporary file beside
// its target, flushed (FlushFileBuffers), closed and moved over the target.
//   batch_floor.exe SOURCE_FOLDER TARGET_FOLDER
// Reads every .dxf file of SOURCE_FOLDER first, then writes them into TARGET_FOLDER under
// the same names and prints the milliseconds that took.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Drawing {
    std::wstring name;
    std::string bytes;
};

bool readWhole(const std::wstring& path, std::string& bytes)
{
    const HANDLE file = ::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool read = ::GetFileSizeEx(file, &size) != 0;
    bytes.resize(read ? static_cast<std::size_t>(size.QuadPart) : 0);
    DWORD count = 0;
    read = read && (bytes.empty() || ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr));
    ::CloseHandle(file);
    return read && count == bytes.size();
}

bool writeReplacing(const std::wstring& target, const std::string& bytes)
{
    const std::wstring temporary = target + L".tmp";
    const HANDLE file
        = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0
        && written == bytes.size();
    ok = ::FlushFileBuffers(file) != 0 && ok;
    ok = ::CloseHandle(file) != 0 && ok;
    return ok
        && ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: batch_floor SOURCE_FOLDER TARGET_FOLDER\n", stderr);
        return 2;
    }
    const std::wstring source = argv[1];
    const std::wstring target = argv[2];
    std::vector<Drawing> drawings;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((source + L"\\*.dxf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 1;
    do {
        Drawing drawing{found.cFileName, {}};
        if (!readWhole(source + L"\\" + drawing.name, drawing.bytes))
            return 1;
        drawings.push_back(std::move(drawing));
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);

    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    LARGE_INTEGER end{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    for (const Drawing& drawing : drawings) {
        if (!writeReplacing(target + L"\\" + drawing.name, drawing.bytes))
            return 1;
    }
    ::QueryPerformanceCounter(&end);
    std::printf("%zu files, %.1f ms\n", drawings.size(),
        1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    return 0;
}

#include "conversion/template_reader.h"

#include "conversion/windows/utf16.h"

#include <windows.h>

namespace quelix {
namespace {

// The template's bytes as they are on disk: a Windows handle knows no text mode, so
// CR LF stays CR LF and a Ctrl-Z byte is just a byte.
class WindowsTemplateReader final : public TemplateReader {
public:
    explicit WindowsTemplateReader(HANDLE file)
        : file_(file)
    {
    }
    ~WindowsTemplateReader() override { ::CloseHandle(file_); }
    WindowsTemplateReader(const WindowsTemplateReader&) = delete;
    WindowsTemplateReader& operator=(const WindowsTemplateReader&) = delete;

    std::ptrdiff_t read(std::span<char> buffer) override
    {
        constexpr std::size_t kLargestRead = std::size_t{1} << 30;
        const auto count = static_cast<DWORD>(buffer.size() < kLargestRead ? buffer.size() : kLargestRead);
        DWORD got = 0;
        if (::ReadFile(file_, buffer.data(), count, &got, nullptr) == 0)
            return -1;
        return static_cast<std::ptrdiff_t>(got);
    }

private:
    HANDLE file_;
};

// A folder named like the template opens as a folder does elsewhere, and fails at the
// first read, so that a run reports it where it would on any other system.
class FolderTemplateReader final : public TemplateReader {
public:
    std::ptrdiff_t read(std::span<char>) override { return -1; }
};

bool isMissing(DWORD code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME
        || code == ERROR_INVALID_DRIVE || code == ERROR_BAD_NETPATH || code == ERROR_BAD_NET_NAME;
}

} // namespace

std::unique_ptr<TemplateReader> openTemplateReader(const std::string& path, TemplateOpenError& error)
{
    // A NUL would end the path at the system's interface: another file would be read.
    if (path.find('\0') != std::string::npos) {
        error = TemplateOpenError::Unreadable;
        return nullptr;
    }
    const std::wstring widePath = win32::widenPath(path);
    const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = TemplateOpenError::None;
        return std::make_unique<FolderTemplateReader>();
    }
    // Shared for reading and writing, so that a template open in an editor still reads.
    const HANDLE file = ::CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = isMissing(::GetLastError()) ? TemplateOpenError::Missing : TemplateOpenError::Unreadable;
        return nullptr;
    }
    error = TemplateOpenError::None;
    return std::make_unique<WindowsTemplateReader>(file);
}

} // namespace quelix

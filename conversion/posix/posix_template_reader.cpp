#include "conversion/template_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelix {
namespace {

class PosixTemplateReader final : public TemplateReader {
public:
    explicit PosixTemplateReader(int fd)
        : fd_(fd)
    {
    }
    ~PosixTemplateReader() override { ::close(fd_); }
    PosixTemplateReader(const PosixTemplateReader&) = delete;
    PosixTemplateReader& operator=(const PosixTemplateReader&) = delete;

    std::ptrdiff_t read(std::span<char> buffer) override
    {
        for (;;) {
            const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
            if (count >= 0 || errno != EINTR)
                return count;
        }
    }

private:
    int fd_;
};

} // namespace

std::unique_ptr<TemplateReader> openTemplateReader(const std::string& path, TemplateOpenError& error)
{
    // A NUL would end the path at the system's interface: another file would be read.
    if (path.find('\0') != std::string::npos) {
        error = TemplateOpenError::Unreadable;
        return nullptr;
    }
    // Opened without blocking: a fifo would otherwise wait for a writer, before any check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a template that is not there is missing; any other failure (no permission,
        // a loop of links, ...) makes it unreadable.
        error = errno == ENOENT || errno == ENOTDIR ? TemplateOpenError::Missing : TemplateOpenError::Unreadable;
        return nullptr;
    }
    // Only a regular file is a template: a fifo may never end, a device such as /dev/zero
    // never does, and a folder has no lines. Reads block again once that is known.
    struct stat status { };
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    const int flags = regular ? ::fcntl(fd, F_GETFL) : -1;
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        error = TemplateOpenError::Unreadable;
        return nullptr;
    }
    error = TemplateOpenError::None;
    return std::make_unique<PosixTemplateReader>(fd);
}

} // namespace quelix

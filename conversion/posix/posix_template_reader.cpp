#include "conversion/template_reader.h"

#include <cerrno>
#include <fcntl.h>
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = TemplateOpenError::Missing;
        return nullptr;
    }
    error = TemplateOpenError::None;
    return std::make_unique<PosixTemplateReader>(fd);
}

} // namespace quelix

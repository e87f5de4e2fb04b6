#include "conversion/replacement_file.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace quelix {
namespace {

// Long enough to keep a temporary name readable, short enough that the name stays
// within the 255 bytes a file name may have when the target's own name is that long.
constexpr std::size_t kTemporaryNameStemLength = 200;

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryPath(const std::string& target, int attempt)
{
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string path = target.substr(0, nameStart);
    path.append(".").append(target, nameStart, kTemporaryNameStemLength);
    path.append(".").append(std::to_string(::getpid())).append("-").append(std::to_string(attempt)).append(".tmp");
    return path;
}

FileError fileErrorFrom(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        return FileError::MissingFolder;
    case EACCES:
    case EPERM:
        return FileError::NoPermission;
    case EISDIR:
        return FileError::FolderOfThatName;
    case ENOSPC:
    case EDQUOT:
        return FileError::DiskFull;
    case EROFS:
        return FileError::ReadOnlyDrive;
    case ENAMETOOLONG:
        return FileError::NameTooLong;
    default:
        return FileError::Other;
    }
}

void syncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The rename is already done; a directory that cannot be synced loses nothing.
        static_cast<void>(::fsync(fd));
        ::close(fd);
    }
}

class PosixReplacementFile final : public ReplacementFile {
public:
    explicit PosixReplacementFile(std::string targetPath)
        : target_(std::move(targetPath))
    {
    }
    ~PosixReplacementFile() override;
    PosixReplacementFile(const PosixReplacementFile&) = delete;
    PosixReplacementFile& operator=(const PosixReplacementFile&) = delete;

    bool open() override;
    bool write(std::string_view bytes) override;
    bool commit() override;
    void discard() override;
    FileError error() const override { return error_; }

private:
    bool fail(int errorNumber);

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    FileError error_ = FileError::None;
};

PosixReplacementFile::~PosixReplacementFile()
{
    discard();
}

bool PosixReplacementFile::fail(int errorNumber)
{
    if (error_ == FileError::None)
        error_ = fileErrorFrom(errorNumber);
    discard();
    return false;
}

bool PosixReplacementFile::open()
{
    struct stat existing { };
    const bool targetExists = ::stat(target_.c_str(), &existing) == 0;
    if (targetExists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    if (targetExists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(errno);

    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string candidate = temporaryPath(target_, attempt);
        // O_EXCL with O_NOFOLLOW: never write through a file or link that was already there.
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = std::move(candidate);
            break;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    if (fd_ < 0)
        return fail(EEXIST);
    // A replaced file keeps its permissions; a new one gets the usual 0666 less umask.
    if (targetExists && ::fchmod(fd_, existing.st_mode & 07777) != 0)
        return fail(errno);
    return true;
}

bool PosixReplacementFile::write(std::string_view bytes)
{
    if (fd_ < 0)
        return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool PosixReplacementFile::commit()
{
    if (fd_ < 0)
        return false;
    if (::fsync(fd_) != 0)
        return fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(errno);
    temporary_.clear();
    syncDirectory(directoryOf(target_));
    return true;
}

void PosixReplacementFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace

std::unique_ptr<ReplacementFile> makeReplacementFile(std::string targetPath)
{
    return std::make_unique<PosixReplacementFile>(std::move(targetPath));
}

} // namespace quelix

#pragma once

#include "conversion/line_writer.h"

#include <memory>
#include <string>

namespace quelix {

// Why a drawing could not be written. Each platform maps its own error codes onto
// these, so that a refusal reads the same everywhere.
enum class FileError {
    None,
    MissingFolder,
    NoPermission,
    FolderOfThatName,
    DiskFull,
    TooLarge, // beyond the size this process (ulimit -f) or the file system allows
    ReadOnlyDrive,
    NameTooLong,
    LinkLoop, // the target's links lead round in a circle
    Busy, // the target is in use: a running program, a mount point
    UntrustedLink, // a link another user put in a folder anyone may write, such as /tmp
    Other, // nothing a user could act on: the message names only the file
};

// A new file that takes the place of its target only once it is complete: the bytes go
// to a temporary file beside the target, which is flushed to disk and put over the
// target on commit. Until then a file of that name keeps every byte it had, and a
// temporary file that is not committed is removed, at the latest when this is destroyed.
class ReplacementFile : public ByteSink {
public:
    // Creates the temporary file. Refuses a target that is a directory or a file that
    // may not be written, as writing it in place would.
    virtual bool open() = 0;
    virtual bool commit() = 0;
    virtual void discard() = 0;
    // The first failure, None while there was none.
    virtual FileError error() const = 0;
    // The link that was not followed, for FileError::UntrustedLink; empty otherwise.
    virtual const std::string& refusedLink() const
    {
        static const std::string none;
        return none;
    }
};

// This platform's replacement file for `targetPath` (UTF-8 on every platform).
std::unique_ptr<ReplacementFile> makeReplacementFile(std::string targetPath);

} // namespace quelix

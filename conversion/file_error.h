#pragma once

namespace quelix {

// Why a drawing could not be written. Each platform maps its own error codes onto
// these, so that a refusal reads the same everywhere.
enum class FileError {
    None,
    MissingFolder,
    NotAFolder, // the folder's path names a file, a fifo or a device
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

} // namespace quelix

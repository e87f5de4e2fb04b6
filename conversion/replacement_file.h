#pragma once

#include "conversion/byte_sink.h"
#include "conversion/file_error.h"

#include <memory>
#include <string>

namespace quelix {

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

#pragma once

#include "conversion/line_writer.h"

#include <string>
#include <string_view>

namespace quelix {

// A new file that takes the place of its target only once it is complete: the bytes go
// to a temporary file beside the target, which is flushed to disk and renamed over the
// target on commit. Until then a file of that name keeps every byte it had, and a
// temporary file that is not committed is removed.
class ReplacementFile final : public ByteSink {
public:
    explicit ReplacementFile(std::string targetPath)
        : target_(std::move(targetPath))
    {
    }
    ~ReplacementFile() override;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file. Refuses a target that is a directory or a file that
    // may not be written, as writing it in place would.
    bool open();
    bool write(std::string_view bytes) override;
    bool commit();
    void discard();

    // The errno of the first failure, 0 when there was none.
    int errorNumber() const { return error_; }

private:
    bool fail(int errorNumber);

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace quelix

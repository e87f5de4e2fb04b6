#pragma once

#include "conversion/byte_sink.h"
#include "conversion/file_error.h"
#include "conversion/replacement_file.h"
#include "conversion/template_reader.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quelix::test {

inline constexpr std::size_t kNeverFails = std::numeric_limits<std::size_t>::max();

// A sink that takes `limit` bytes and then refuses, as an output on a full disk does.
// The write that crosses the limit keeps the bytes up to it and fails.
class FailingSink final : public ByteSink {
public:
    explicit FailingSink(std::size_t limit)
        : limit_(limit)
    {
    }
    bool write(std::string_view bytes) override
    {
        const std::size_t room = limit_ - taken.size();
        taken.append(bytes.substr(0, room));
        return bytes.size() <= room;
    }

    std::string taken;

private:
    std::size_t limit_;
};

// Where a FailingFile fails, and why.
struct FileFailure {
    bool atOpen = false;
    std::size_t afterBytes = kNeverFails; // the bytes taken before a write fails
    bool atCommit = false;
    FileError error = FileError::Other;
};

// This platform's replacement file, failing on purpose as `failure` says: the bytes
// before the failure reach the real temporary file, and a file that failed is never
// committed, so the run's clean-up is the real one.
class FailingFile final : public ReplacementFile {
public:
    FailingFile(std::unique_ptr<ReplacementFile> real, FileFailure failure)
        : real_(std::move(real))
        , failure_(failure)
    {
    }
    bool open() override
    {
        if (failure_.atOpen)
            return fail();
        return real_->open();
    }
    bool write(std::string_view bytes) override
    {
        if (error_ != FileError::None)
            return false;
        const std::size_t room = failure_.afterBytes - taken_;
        const std::string_view kept = bytes.substr(0, room);
        if (!real_->write(kept))
            return false;
        taken_ += kept.size();
        return bytes.size() <= room || fail();
    }
    bool commit() override
    {
        if (error_ != FileError::None || failure_.atCommit)
            return fail();
        return real_->commit();
    }
    void discard() override { real_->discard(); }
    FileError error() const override { return error_ != FileError::None ? error_ : real_->error(); }

private:
    bool fail()
    {
        if (error_ == FileError::None)
            error_ = failure_.error;
        return false;
    }

    std::unique_ptr<ReplacementFile> real_;
    FileFailure failure_;
    std::size_t taken_ = 0;
    FileError error_ = FileError::None;
};

// A template reader that hands out `bytes` in chunks as a file would, and fails once it
// has handed out `limit` of them. Counts what it handed out in `handedOut`, which
// outlives the reader.
class FailingTemplateReader final : public TemplateReader {
public:
    FailingTemplateReader(std::string bytes, std::size_t limit, std::size_t& handedOut)
        : bytes_(std::move(bytes))
        , limit_(limit)
        , handedOut_(&handedOut)
    {
        *handedOut_ = 0;
    }
    FailingTemplateReader(std::string bytes, std::size_t limit)
        : bytes_(std::move(bytes))
        , limit_(limit)
        , handedOut_(&ownCount_)
    {
    }
    std::ptrdiff_t read(std::span<char> buffer) override
    {
        std::size_t& handedOut = *handedOut_;
        if (handedOut >= limit_ && handedOut < bytes_.size())
            return -1;
        const std::size_t count
            = std::min({buffer.size(), bytes_.size() - handedOut, limit_ - std::min(limit_, handedOut)});
        std::copy_n(bytes_.data() + handedOut, count, buffer.data());
        handedOut += count;
        return static_cast<std::ptrdiff_t>(count);
    }

private:
    std::size_t ownCount_ = 0;
    std::string bytes_;
    std::size_t limit_;
    std::size_t* handedOut_; // the caller's count, or ownCount_
};

} // namespace quelix::test

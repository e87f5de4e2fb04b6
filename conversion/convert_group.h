#pragma once

#include "conversion/convert.h"
#include "conversion/replacement_file.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace quelix {

// Convert runs whose files are put in place together, for a batch of many drawings: each
// run checks and writes as convert() does, but its complete file then waits among at
// most `capacity` others until they are committed together (commitTogether()), which
// spares the wait for the disk a file. A run's refusals are told as they come; its
// completion, or the refusal of a file that could not take its place, when its group is
// committed, and then `finished` gets its result. Files still waiting when the group is
// destroyed are removed, their targets untouched: call commit() at the end.
class ConvertGroup {
public:
    using Finished = std::function<void(const ConvertResult&)>;

    explicit ConvertGroup(std::size_t capacity = filesCommittedTogether());
    ~ConvertGroup();
    ConvertGroup(const ConvertGroup&) = delete;
    ConvertGroup& operator=(const ConvertGroup&) = delete;

    // Commits the group first when it is full.
    void run(const ConvertRequest& request, const MessageSink& show, const Finished& finished);
    // Commits every file waiting and tells each run's end.
    void commit();

private:
    struct WaitingRun {
        ConvertResult result;
        std::unique_ptr<ReplacementFile> file;
        MessageSink show;
        Finished finished;
    };
    std::size_t capacity_;
    std::vector<WaitingRun> waiting_;
};

} // namespace quelix

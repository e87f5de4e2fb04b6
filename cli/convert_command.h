#pragma once

#include <functional>
#include <iosfwd>

namespace quelix {

// Exit statuses of quelix-convert.
inline constexpr int kExitWritten = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// Where quelix-convert reads a batch table from standard input, and writes.
struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // A progress line is shown on `err` only when a person watches it.
    bool errIsTerminal = false;
    // Closes what `out` writes to once a drawing was sent there, false when its last
    // bytes could not be written; none where `out` holds nothing beyond its own buffer.
    std::function<bool()> closeOut{};
};

// quelix-convert: the Convert button for scripts. Takes each field as text, exactly as
// the window does; prints refusals to `err` and the completion and the written file to
// `out`, one line each. Also runs a batch table, one drawing a row.
int runConvertCommand(int argc, const char* const* argv, const Console& console);

// The same on the process's standard input, and on `out` and `err`; a progress line is
// shown when `err` is the process's standard error and that is a terminal.
int runConvertCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace quelix

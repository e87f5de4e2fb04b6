#pragma once

#include <iosfwd>

namespace quelix {

// Exit statuses of quelix-convert.
inline constexpr int kExitWritten = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// quelix-convert: the Convert button for scripts. Takes each field as text, exactly as
// the window does; prints refusals to `err` and the completion to `out`, one line each.
int runConvertCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace quelix

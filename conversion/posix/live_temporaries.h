#pragma once

#include <cstddef>
#include <string>

namespace quelix::posix {

// The longest file name any file system here allows; pathconf may say less.
inline constexpr std::size_t kLongestName = 255;

// One temporary file in the table the signal handler of removeTemporariesWhenInterrupted()
// removes (posix_interruption.cpp).
struct LiveTemporary;

// Claims a slot for a temporary file `name` in `directory`, before the file is made, so
// that no signal can come between; null when all are taken, and the file is then left to
// the ordinary cleanup alone.
LiveTemporary* recordTemporary(int directory, const std::string& name);

// Empties the slot once its file is gone or renamed, and sets `slot` to null.
void forgetTemporary(LiveTemporary*& slot);

} // namespace quelix::posix

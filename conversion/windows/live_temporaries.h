#pragma once

#include <mutex>

namespace quelix::win32 {

// The temporary files being written right now, as their open handles, for the console
// control handler to remove. A temporary is made, recorded, put in place or removed, and
// forgotten while `lock` is held; the handler takes it too and ends the process without
// giving it back, so that it sees every temporary either whole or gone.
std::unique_lock<std::mutex> lockLiveTemporaries();
void recordTemporary(void* file);
void forgetTemporary(void* file);

} // namespace quelix::win32

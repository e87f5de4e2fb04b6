#pragma once

namespace quelix {

// Has SIGINT, SIGTERM, SIGHUP and SIGQUIT remove the temporary file of every drawing
// being written, then end the process as the signal would have. A signal the process
// was started to ignore stays ignored. On Windows the console's Ctrl+C, Ctrl+Break, its
// closing and the end of the session do the same. Called once, at the start of a program.
void removeTemporariesWhenInterrupted();

} // namespace quelix

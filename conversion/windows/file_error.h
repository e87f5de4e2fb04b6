#pragma once

#include "conversion/file_error.h"

namespace quelix::win32 {

// The reason of a refusal for a Windows error code (GetLastError).
FileError fileErrorFor(unsigned long code);

} // namespace quelix::win32

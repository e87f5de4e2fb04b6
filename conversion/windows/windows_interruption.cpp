#include "conversion/interruption.h"

#include "conversion/windows/live_temporaries.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace quelix {
namespace {

// Never destroyed: the handler may still hold the lock while the process ends.
struct LiveTemporaries {
    std::mutex lock;
    std::vector<HANDLE> files;
};

LiveTemporaries& live()
{
    static auto* const temporaries = new LiveTemporaries;
    return *temporaries;
}

// Runs on a thread of its own that the system starts for the event, while the program
// goes on writing. Each temporary is marked for deletion through its own handle, so that
// it goes when the process ends, however far its writing got.
BOOL WINAPI removeTemporariesAndEnd(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        break;
    default:
        return FALSE;
    }
    live().lock.lock(); // kept: nothing is put in place from here on
    for (const HANDLE file : live().files) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    }
    // The next handler, the system's own, ends the process as the event would.
    return FALSE;
}

} // namespace

namespace win32 {

std::unique_lock<std::mutex> lockLiveTemporaries()
{
    return std::unique_lock<std::mutex>(live().lock);
}

void recordTemporary(void* file)
{
    live().files.push_back(file);
}

void forgetTemporary(void* file)
{
    std::vector<HANDLE>& files = live().files;
    files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

} // namespace win32

void removeTemporariesWhenInterrupted()
{
    static_cast<void>(::SetConsoleCtrlHandler(removeTemporariesAndEnd, TRUE));
}

} // namespace quelix

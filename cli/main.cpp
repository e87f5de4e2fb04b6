#include "cli/convert_command.h"
#include "conversion/interruption.h"
#include "conversion/messages.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>

namespace {

// A standard stream the program was started without (`>&-`) is held on /dev/null, opened
// the wrong way round: no file the run opens takes its number, and every use of it fails
// as it would have.
void holdClosedStandardStreams()
{
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        const int nothing = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (nothing >= 0 && nothing != fd) {
            static_cast<void>(::dup2(nothing, fd));
            ::close(nothing);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    holdClosedStandardStreams();
    // Ctrl+C, or the end of a session, leaves no half-written drawing behind.
    quelix::removeTemporariesWhenInterrupted();
    // Standard output past the file size limit (ulimit -f) is a write failure, reported.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    try {
        return quelix::runConvertCommand(argc, argv, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Each run has removed its temporary file on the way here.
        std::cout.flush();
        static_cast<void>(std::fprintf(stderr, "%s\n", quelix::messages::kOutOfMemory.data()));
        return quelix::kExitRefused;
    }
}

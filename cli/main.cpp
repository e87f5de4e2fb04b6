#include "cli/convert_command.h"

#ifndef _WIN32
#include "conversion/interruption.h"
#endif

#include <iostream>

int main(int argc, char** argv)
{
#ifndef _WIN32
    // Ctrl+C, or the end of a session, leaves no half-written drawing behind.
    quelix::removeTemporariesWhenInterrupted();
#endif
    return quelix::runConvertCommand(argc, argv, std::cout, std::cerr);
}

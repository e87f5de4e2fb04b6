#include "cli/convert_command.h"

#include "conversion/interruption.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Ctrl+C, or the end of a session, leaves no half-written drawing behind.
    quelix::removeTemporariesWhenInterrupted();
    return quelix::runConvertCommand(argc, argv, std::cout, std::cerr);
}

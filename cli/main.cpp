#include "cli/convert_command.h"

#include <iostream>

int main(int argc, char** argv)
{
    return quelix::runConvertCommand(argc, argv, std::cout, std::cerr);
}

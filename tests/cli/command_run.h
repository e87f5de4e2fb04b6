#pragma once

#include "cli/convert_command.h"
#include "tests/support/conversion_run.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace quelix::test {

// What a shell command printed on its standard output, and its wait status.
struct ShellRun {
    bool started = false;
    int status = -1;
    std::string out;
};

inline ShellRun runShell(const std::string& command)
{
    ShellRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    run.started = true;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
        run.out.push_back(static_cast<char>(c));
    run.status = ::pclose(pipe);
    return run;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class ConvertCommand : public ConversionRun {
protected:
    // Runs the command in-process, with `input` as its standard input.
    static Outcome runCommand(std::vector<std::string> args, const std::string& input = {}, bool terminal = false)
    {
        args.insert(args.begin(), "quelix-convert");
        std::vector<const char*> argv;
        argv.reserve(args.size());
        for (const auto& arg : args)
            argv.push_back(arg.c_str());
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        const int status
            = runConvertCommand(static_cast<int>(argv.size()), argv.data(), Console{in, out, err, terminal, {}});
        return {status, out.str(), err.str()};
    }

    // What a run prints on success: the completion, then the written file.
    std::string written(const std::string& fileName) const
    {
        return "変換しました\n" + (dir() / fileName).string() + "\n";
    }
};

} // namespace quelix::test

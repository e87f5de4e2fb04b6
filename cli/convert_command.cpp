#include "cli/convert_command.h"

#include "conversion/convert.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <ostream>
#include <system_error>

namespace quelix {

int runConvertCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    ConvertRequest request;
    std::error_code cwdError;
    request.directory = std::filesystem::current_path(cwdError).string();
    if (cwdError)
        request.directory = ".";

    CLI::App app("Writes a helix as a 3D polyline into an ASCII DXF drawing, from the template ./PreData.txt.\n"
                 "Each value is read as the window reads its field: the number at the start of the text.",
        "quelix-convert");
    app.set_version_flag("--version", "quelix-convert " QUELIX_VERSION);
    app.option_defaults()->always_capture_default();
    app.add_option("--diameter", request.diameter, "Diameter D");
    app.add_option("--pitch", request.pitch, "Pitch P, the rise of the first turn");
    app.add_option("--turns", request.turns, "Number of turns N, not necessarily whole");
    app.add_option("--diameter-increment", request.diameterIncrement, "Diameter increment per turn");
    app.add_option("--pitch-increment", request.pitchIncrement, "Pitch increment per turn");
    bool left = false;
    bool right = false;
    app.add_flag("--left", left, "Left-handed winding")
        ->excludes(app.add_flag("--right", right, "Right-handed winding (the default)"));
    app.add_option("--directory", request.directory, "Directory to write into (default: the current one)")
        ->check([](const std::string& value) { return value.empty() ? "the directory must not be empty" : ""; });
    app.add_option("--name", request.fileName, "File name; written with the extension .dxf");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitWritten;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return kExitWritten;
    } catch (const CLI::ParseError& error) {
        err << "quelix-convert: " << error.what() << "\n\n" << app.help();
        return kExitUsage;
    }
    if (left)
        request.direction = WindingDirection::Left;

    const ConvertResult result = convert(request, [&out, &err](const Message& message) {
        std::ostream& stream = message.kind == Message::Kind::Completion ? out : err;
        stream << message.text << std::endl;
    });
    return result.written ? kExitWritten : kExitRefused;
}

} // namespace quelix

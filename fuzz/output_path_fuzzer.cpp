// The output path: empty exactly when the name is, always ".dxf", no "." in the name part.
#include "conversion/output_path.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(std::string_view directory, std::string_view name, char separator)
{
    const std::string path = quelix::outputPath(directory, name, separator);
    if (path.empty() != name.empty())
        std::abort();
    if (name.empty())
        return;

    std::string_view kept = directory;
    if (!kept.empty() && kept.back() == separator)
        kept.remove_suffix(1);
    const std::string_view start = std::string_view(path).substr(0, kept.size() + 1);
    if (start.substr(0, kept.size()) != kept || start.back() != separator)
        std::abort();
    if (path.size() < start.size() + 4 || path.compare(path.size() - 4, 4, ".dxf") != 0)
        std::abort();
    const std::string_view namePart = std::string_view(path).substr(start.size(), path.size() - start.size() - 4);
    if (namePart.find('.') != std::string_view::npos || name.substr(0, namePart.size()) != namePart)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The directory, a NUL byte, then the name as typed.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view directory = input.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    check(directory, name, '/');
    check(directory, name, '\\');
    return 0;
}

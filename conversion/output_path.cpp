#include "conversion/output_path.h"

namespace quelix {

std::string outputPath(std::string_view directory, std::string_view typedName, char separator)
{
    if (typedName.empty())
        return {};
    if (!directory.empty() && directory.back() == separator)
        directory.remove_suffix(1);
    const std::string_view name = typedName.substr(0, typedName.find('.'));

    std::string path;
    path.reserve(directory.size() + name.size() + 5);
    path.append(directory).append(1, separator).append(name).append(".dxf");
    return path;
}

} // namespace quelix

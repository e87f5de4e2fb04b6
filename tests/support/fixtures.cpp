#include "tests/support/fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quelix::test {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string shippedTemplate()
{
    return readFile(QUELIX_SHIPPED_TEMPLATE);
}

std::string templateWithTitleBlock()
{
    return readFile(std::string(QUELIX_FIXTURE_DIR) + "/template-with-title-block.txt");
}

std::string referenceDrawing()
{
    return readFile(std::string(QUELIX_FIXTURE_DIR) + "/helix-d10-p2.dxf");
}

std::string leftHandedReferenceDrawing()
{
    return readFile(std::string(QUELIX_FIXTURE_DIR) + "/helix-d10-p2-left.dxf");
}

} // namespace quelix::test

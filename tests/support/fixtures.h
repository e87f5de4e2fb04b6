#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quelix::test {

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The template that ships with the program.
std::string shippedTemplate();
// The shipped template with a block "TITLE" in its BLOCKS section: two LINEs, the top and
// the left side of a 130 × 44 mm title block, its base point the block's lower left corner.
std::string templateWithTitleBlock();
// The right-handed helix of diameter 10 and pitch 2, one turn, on the shipped template:
// the drawing of the fields' defaults with D 10 and P 2 typed, computed independently
// from the formulas by tests/fixtures/make_reference.py.
std::string referenceDrawing();
// The same, left-handed.
std::string leftHandedReferenceDrawing();

} // namespace quelix::test

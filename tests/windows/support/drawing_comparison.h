#pragma once

#include <gtest/gtest.h>

#include <string>

namespace quelix::test {

// The scale of a drawing: its largest radius (for x and y) and its height (for z).
struct DrawingScale {
    double radius = 0;
    double height = 0;
};

// Whether `written` is the drawing `reference`, made on Linux, as this system's sine and
// cosine give it: every line the same, except a vertex's coordinates, which may differ
// by `ulps` units in the last place of the drawing's scale.
::testing::AssertionResult sameDrawing(
    const std::string& written, const std::string& reference, DrawingScale scale, int ulps = 4);

} // namespace quelix::test

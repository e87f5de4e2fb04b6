#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What both preview windows share besides the picture itself: where the window goes and
// how its figures read.
namespace quelix::form {

// A rectangle on the screen, in pixels.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

bool overlap(const ScreenRect& a, const ScreenRect& b);

// Where the preview opens: beside the form (frames included), not over it, and inside
// the screen's work area. It goes right of the form where it fits, else left, else below,
// else above, lined up with the form's top (or left) as far as the screen allows; on a
// screen too small for any of these it takes the side with the most room and shrinks to
// it. `gap` pixels stay free between the two.
ScreenRect previewPlacement(const ScreenRect& form, int width, int height, const ScreenRect& screen, int gap);

// Where a window of `width` × `height` (frame included) opens beside `owner`: as
// previewPlacement() says, but never smaller than `minWidth` × `minHeight`, and moved
// inside the screen where that size no longer fits beside the owner (only then over it).
// Every window placed beside its owner (the previews, the spring window) goes here.
ScreenRect placeBeside(
    const ScreenRect& owner, int width, int height, int minWidth, int minHeight, const ScreenRect& screen, int gap);

// As placeBeside(), but on the first side of `owner` (right, left, below, above) where
// the whole window fits inside the screen without covering any of `others` (the form,
// for the spring window's preview, which stands beside the spring window); where no side
// has that room, placeBeside()'s place.
ScreenRect placeBesideAvoiding(const ScreenRect& owner, const std::vector<ScreenRect>& others, int width, int height,
    int minWidth, int minHeight, const ScreenRect& screen, int gap);

// Pixels left free between a window and its owner, at 96 dpi.
inline constexpr int kBesideGapPixels = 8;

// A figure as the preview shows it: ten significant digits, no trailing zeros; words
// saying it is too large to show where it overflows a double.
std::string figureText(double value);
// A count with a comma between thousands: "720,001".
std::string countText(std::size_t count);

} // namespace quelix::form

/*
 * Places a window beside its owner on the screen and turns figures into the text the previews
 * show. previewPlacement tries the form's four sides in a fixed order (right, left, below, above)
 * at full size; when none fits, it shrinks the window to the side with the most room. placeBeside
 * takes that place, raises it to a minimum size and pulls it back onto the screen.
 * placeBesideAvoiding first tries the four sides at full size against a list of windows to keep
 * clear of, and otherwise falls back to placeBeside. figureText and countText format doubles and
 * counts.
 */
#include "form/preview_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace quelix::form {
namespace {

// Slides [start, start + length) into [low, high) where it fits; else starts at low.
int clampInto(int start, int length, int low, int high)
{
    // The min pulls the start back until the end stays at or before high; where length is more
    // than high − low, the max wins and the rect starts at low and runs past high. For example,
    // start 900, length 200 in [0, 1000) gives 800; with length 1200 the min gives −200 and the
    // result is 0.
    return std::max(low, std::min(start, high - length));
}

} // namespace

bool overlap(const ScreenRect& a, const ScreenRect& b)
{
    // The comparisons are strict, so two rects that only share an edge do not overlap.
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

ScreenRect previewPlacement(const ScreenRect& form, int width, int height, const ScreenRect& screen, int gap)
{
    // The room on each side of the form, inside the screen.
    const int roomRight = screen.right() - (form.right() + gap);
    // A room goes negative where the form lies within `gap` of a screen edge or past it; no side
    // with a negative room passes the tests below.
    const int roomLeft = form.left - gap - screen.left;
    const int roomBelow = screen.bottom() - (form.bottom() + gap);
    const int roomAbove = form.top - gap - screen.top;
    // The beside and under-or-over rects use these sizes across the side, so clampInto can keep
    // them inside the screen; the size along the side comes from the caller.
    const int fittedHeight = std::min(height, screen.height);
    const int fittedWidth = std::min(width, screen.width);

    const auto beside = [&](int left, int w) {
        return ScreenRect{left, clampInto(form.top, fittedHeight, screen.top, screen.bottom()), w, fittedHeight};
    };
    const auto underOrOver = [&](int top, int h) {
        return ScreenRect{clampInto(form.left, fittedWidth, screen.left, screen.right()), top, fittedWidth, h};
    };
    // The full requested width or height is tested here, not the fitted one.
    if (roomRight >= width)
        return beside(form.right() + gap, width);
    if (roomLeft >= width)
        return beside(form.left - gap - width, width);
    if (roomBelow >= height)
        return underOrOver(form.bottom() + gap, height);
    if (roomAbove >= height)
        return underOrOver(form.top - gap - height, height);

    // No side has the room: the roomiest side, the preview shrunk to it.
    const std::array<int, 4> rooms = {roomRight, roomLeft, roomBelow, roomAbove};
    // max_element returns the first of equal largest rooms, so ties go right, then left, below,
    // above. For rooms {300, −20, 150, 100} the preview goes right of the form, 300 wide.
    const auto widest = static_cast<std::size_t>(std::max_element(rooms.begin(), rooms.end()) - rooms.begin());
    // At least 1, so even with every room negative the window keeps a positive size along the
    // chosen side.
    const int room = std::max(rooms[widest], 1);
    switch (widest) {
    case 0:
        return beside(form.right() + gap, room);
    case 1:
        return beside(form.left - gap - room, room);
    case 2:
        return underOrOver(form.bottom() + gap, room);
    default:
        return underOrOver(form.top - gap - room, room);
    }
}

ScreenRect placeBeside(
    const ScreenRect& owner, int width, int height, int minWidth, int minHeight, const ScreenRect& screen, int gap)
{
    const ScreenRect placed = previewPlacement(owner, width, height, screen, gap);
    // Raising to the minimum can make the window reach over the owner; clampInto then keeps it on
    // the screen, or at its left or top edge when it is larger.
    const int placedWidth = std::max(placed.width, minWidth);
    const int placedHeight = std::max(placed.height, minHeight);
    return {clampInto(placed.left, placedWidth, screen.left, screen.right()),
        clampInto(placed.top, placedHeight, screen.top, screen.bottom()), placedWidth, placedHeight};
}

ScreenRect placeBesideAvoiding(const ScreenRect& owner, const std::vector<ScreenRect>& others, int width, int height,
    int minWidth, int minHeight, const ScreenRect& screen, int gap)
{
    const int w = std::max(width, minWidth);
    const int h = std::max(height, minHeight);
    // Beside the owner the window lines up with the owner's top, and under or over it with the
    // owner's left, each pulled inside the screen.
    const int alongTop = clampInto(owner.top, h, screen.top, screen.bottom());
    const int alongLeft = clampInto(owner.left, w, screen.left, screen.right());
    const std::array<ScreenRect, 4> sides = {
        ScreenRect{owner.right() + gap, alongTop, w, h},
        ScreenRect{owner.left - gap - w, alongTop, w, h},
        ScreenRect{alongLeft, owner.bottom() + gap, w, h},
        ScreenRect{alongLeft, owner.top - gap - h, w, h},
    };
    for (const ScreenRect& side : sides) {
        const bool onScreen = side.left >= screen.left && side.top >= screen.top && side.right() <= screen.right()
            && side.bottom() <= screen.bottom();
        if (onScreen && std::none_of(others.begin(), others.end(), [&](const ScreenRect& other) {
                return overlap(side, other);
            }))
            return side;
    }
    // No side was whole on the screen and clear of every one of `others`; this place does not look
    // at `others`.
    return placeBeside(owner, width, height, minWidth, minHeight, screen, gap);
}

std::string figureText(double value)
{
    // A figure that overflows a double (the length of a coil of diameter 1e308): "inf"
    // would mean nothing to a user.
    if (!std::isfinite(value))
        return "大きすぎて表示できません";
    char text[32];
    // %.10g gives ten significant digits without trailing zeros and switches to an exponent for
    // large or small values; the longest such text fits in 32 bytes. The max(…, 0) turns a
    // negative return into an empty string.
    const int length = std::snprintf(text, sizeof text, "%.10g", value);
    return std::string(text, static_cast<std::size_t>(std::max(length, 0)));
}

std::string countText(std::size_t count)
{
    std::string digits = std::to_string(count);
    // Going from the right, each comma goes three digits left of the last place, and an insert
    // never moves the digits to its left. For 1234567: at 7 it gives "1234,567", at 4 it gives
    // "1,234,567", and at 1 it stops.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

} // namespace quelix::form

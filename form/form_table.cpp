#include "form/form_table.h"

#include <algorithm>

namespace quelix::form {

std::array<const FormControl*, kControlCount> controlsInTabOrder()
{
    std::array<const FormControl*, kControlCount> order{};
    for (std::size_t i = 0; i < kControlCount; ++i)
        order[i] = &kFormControls[i];
    std::sort(order.begin(), order.end(),
        [](const FormControl* a, const FormControl* b) { return a->tabIndex < b->tabIndex; });
    return order;
}

int captionRoomTwips(ControlRole caption)
{
    const FormControl& label = formControl(caption);
    if (label.kind == ControlKind::Option)
        return formControl(kOptionFrame).width - label.left;
    // Its box is the next control of the table, where that stands on the caption's row.
    const auto next = static_cast<std::size_t>(caption) + 1;
    if (next < kControlCount) {
        const FormControl& box = kFormControls[next];
        if (box.kind == ControlKind::Edit && box.left > label.left && box.top < label.top + label.height
            && label.top < box.top + box.height)
            return box.left - kCaptionGapTwips - label.left;
    }
    return kFormWidthTwips - label.left;
}

} // namespace quelix::form

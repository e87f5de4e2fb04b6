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

} // namespace quelix::form

#include "tests/support/ordinary_user.h"

#include <unistd.h>

namespace quelix::test {

OrdinaryUser::OrdinaryUser()
    : wasRoot_(::geteuid() == 0)
{
    // The group first: once the user is no longer root, it may not change its group.
    switched_ = wasRoot_ && ::setegid(kId) == 0 && ::seteuid(kId) == 0;
}

OrdinaryUser::~OrdinaryUser()
{
    if (wasRoot_) {
        static_cast<void>(::seteuid(0));
        static_cast<void>(::setegid(0));
    }
}

} // namespace quelix::test

#pragma once

namespace quelix::test {

// Root may write anything; for as long as this lives a root process acts as the
// ordinary user `nobody` (65534), so that permissions apply to it. Does nothing for an
// ordinary user. `active()` is false when root could not switch.
class OrdinaryUser {
public:
    static constexpr unsigned kId = 65534;
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    bool active() const { return !wasRoot_ || switched_; }

private:
    bool wasRoot_;
    bool switched_ = false;
};

} // namespace quelix::test

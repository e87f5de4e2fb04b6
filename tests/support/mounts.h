#pragma once

#include <filesystem>

namespace quelix::test {

// A small tmpfs mounted at `at` (made if missing) for as long as this lives; only root
// may mount one, so `mounted()` tells whether it is there. It is unmounted however the
// test ends, so that its directory can be removed.
class ScopedTmpfs {
public:
    ScopedTmpfs(const std::filesystem::path& at, unsigned long flags, const char* options);
    ~ScopedTmpfs();
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

// A file mounted over another, `onto`, for as long as this lives: the file system then
// refuses to rename anything over `onto`. Only root may mount.
class ScopedBindMount {
public:
    ScopedBindMount(const std::filesystem::path& file, const std::filesystem::path& onto);
    ~ScopedBindMount();
    ScopedBindMount(const ScopedBindMount&) = delete;
    ScopedBindMount& operator=(const ScopedBindMount&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path onto_;
    bool mounted_ = false;
};

} // namespace quelix::test

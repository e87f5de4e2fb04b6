#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quelix::test {

// A fresh directory for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Every directory a TempDir of this process made, removed or not.
std::vector<std::filesystem::path> temporaryDirectoriesMade();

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

// Makes a directory the current working directory for as long as it lives.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& directory);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The template that ships with the program.
std::string shippedTemplate();
// The worked example (diameter 10, pitch 2) on the shipped template, computed
// independently from the formulas by tests/fixtures/make_reference.py.
std::string referenceDrawing();
// The same, left-handed.
std::string leftHandedReferenceDrawing();

} // namespace quelix::test

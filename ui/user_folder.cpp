#include "ui/user_folder.h"

#include "conversion/convert_request.h"

namespace quelix {

namespace fs = std::filesystem;

fs::path userFolder(const fs::path& home)
{
    return home / "Quelix";
}

bool prepareUserFolder(const fs::path& folder, const fs::path& templateSource, std::error_code& error)
{
    error.clear();
    fs::create_directories(folder, error);
    if (error)
        return false;
    const fs::path copy = folder / kTemplateName;
    // symlink_status: a link of the template's name, even a dangling one, is the user's.
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(copy, ignored)))
        return true;
    // copy_options::none refuses an existing file, so a template made meanwhile stays.
    if (fs::copy_file(templateSource, copy, fs::copy_options::none, ignored)) {
        // An installed template may be read-only; the user's copy is theirs to edit.
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    return true;
}

} // namespace quelix

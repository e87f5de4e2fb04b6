#pragma once

#include "conversion/convert.h"
#include "conversion/convert_request.h"
#include "form/form_table.h"

#include <array>
#include <cstddef>
#include <string>

// The main form's run, read from its controls once for both windows, as springRequest()
// reads the spring window's.
namespace quelix::form {

// What the user has entered in the form: each edit's text by role (the file name as the
// file system spells it, the others UTF-8) and the winding direction; other roles are not
// read.
struct FormEntry {
    std::array<std::string, kControlCount> texts;
    bool rightHanded = true;

    // As the form opens: each edit's starting text from the table, right-handed.
    static FormEntry initial();
    std::string& text(ControlRole role) { return texts[static_cast<std::size_t>(role)]; }
    const std::string& text(ControlRole role) const { return texts[static_cast<std::size_t>(role)]; }
};

// The run Convert makes for the entry, into the open folder `directory`. The template is
// the default one; a window that reads it elsewhere sets it on the request.
ConvertRequest formRequest(const FormEntry& entry, std::string directory);

// The roles of the five fields a run reads, in the form's order: a change to any of them
// changes the preview.
inline constexpr std::array<ControlRole, 5> kFieldRoles = {ControlRole::DiameterEdit, ControlRole::PitchEdit,
    ControlRole::TurnsEdit, ControlRole::DiameterIncrementEdit, ControlRole::PitchIncrementEdit};

// The icon of a message's box, so that a drawing written and a run refused do not look
// alike: information for the completion, a warning for a refusal or a warning.
enum class MessageIcon { Information, Warning };
constexpr MessageIcon messageIcon(Message::Kind kind)
{
    return kind == Message::Kind::Completion ? MessageIcon::Information : MessageIcon::Warning;
}

} // namespace quelix::form

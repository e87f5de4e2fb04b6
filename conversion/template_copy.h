#pragma once

#include "conversion/line_writer.h"
#include "conversion/template_reader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quelix {

// Copies a template drawing line by line through its first line that is exactly
// "ENTITIES" (that line included), however the bytes arrive. LF, CR LF and a lone CR
// each end a line; every copied line is written with CR LF, its bytes as they are.
// Only the first bytes of a line are kept, so a line of any length costs no memory.
// On the way it notes whether the template's BLOCKS section defines a block named
// "TITLE", the title block a template may bring for the spring's drawing.
class TemplateCopier {
public:
    explicit TemplateCopier(LineWriter& out)
        : out_(out)
    {
    }

    // Copies the lines in `bytes`; returns true once the ENTITIES line is copied, and
    // copies nothing more after that.
    bool feed(std::string_view bytes);
    // Ends the copy at the end of the template: a last line without a line end is
    // still a line.
    void finish();
    bool entitiesFound() const { return entitiesFound_; }
    bool titleBlockFound() const { return titleBlockFound_; }

private:
    void endLine();
    void noteGroupLine();

    LineWriter& out_;
    std::string head_; // the first bytes of the current line, enough to tell ENTITIES
    bool lineOpen_ = false; // bytes of the current line have been seen
    bool afterCr_ = false; // the last byte was a CR, so an LF right after it ends nothing
    bool entitiesFound_ = false;
    // The template's lines pair a group code with its value: the code of the pair under
    // way, the value of the last code 0 (the entity or section mark) and the section's name.
    bool valueNext_ = false;
    std::string code_;
    std::string lastMark_;
    std::string section_;
    bool titleBlockFound_ = false;
};

// Copies an in-memory template; returns whether the ENTITIES line was found.
bool copyTemplate(std::string_view templateBytes, LineWriter& out);

enum class TemplateCopyResult { EntitiesCopied, NoEntitiesLine, ReadFailed, WriteFailed };

// Copies a template from `reader` through its ENTITIES line in fixed-size chunks, so
// that no line of it is ever held whole. Stops reading once `out` has failed. With
// `titleBlockFound`, tells there whether the lines copied define the block "TITLE".
TemplateCopyResult copyTemplate(TemplateReader& reader, LineWriter& out, bool* titleBlockFound = nullptr);

} // namespace quelix

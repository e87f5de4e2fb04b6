#include "conversion/template_copy.h"

#include <array>
#include <string>

namespace quelix {
namespace {
constexpr std::string_view kEntitiesLine = "ENTITIES";

std::string_view withoutBlanks(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}
} // namespace

void TemplateCopier::endLine()
{
    out_.endLine();
    entitiesFound_ = head_ == kEntitiesLine;
    noteGroupLine();
    head_.clear();
    lineOpen_ = false;
}

// `head_` holds a line whole when it is at most as long as ENTITIES, which every name
// compared here is.
void TemplateCopier::noteGroupLine()
{
    if (!valueNext_) {
        code_ = withoutBlanks(head_);
        valueNext_ = true;
        return;
    }
    valueNext_ = false;
    if (code_ == "0") {
        lastMark_ = head_;
        if (head_ == "ENDSEC")
            section_.clear();
    } else if (code_ == "2" && lastMark_ == "SECTION")
        section_ = head_;
    else if (code_ == "2" && lastMark_ == "BLOCK" && section_ == "BLOCKS" && head_ == "TITLE")
        titleBlockFound_ = true;
}

bool TemplateCopier::feed(std::string_view bytes)
{
    std::size_t pos = 0;
    while (!entitiesFound_ && pos < bytes.size()) {
        if (afterCr_) {
            afterCr_ = false;
            if (bytes[pos] == '\n') {
                ++pos;
                continue;
            }
        }
        const std::size_t lineEnd = bytes.find_first_of("\r\n", pos);
        const std::string_view content = bytes.substr(pos, lineEnd - pos);
        if (!content.empty()) {
            out_.write(content);
            lineOpen_ = true;
            if (head_.size() <= kEntitiesLine.size())
                head_.append(content.substr(0, kEntitiesLine.size() + 1 - head_.size()));
        }
        if (lineEnd == std::string_view::npos)
            break;
        afterCr_ = bytes[lineEnd] == '\r';
        endLine();
        pos = lineEnd + 1;
    }
    return entitiesFound_;
}

void TemplateCopier::finish()
{
    if (!entitiesFound_ && lineOpen_)
        endLine();
}

bool copyTemplate(std::string_view templateBytes, LineWriter& out)
{
    TemplateCopier copier(out);
    copier.feed(templateBytes);
    copier.finish();
    return copier.entitiesFound();
}

TemplateCopyResult copyTemplate(TemplateReader& reader, LineWriter& out, bool* titleBlockFound)
{
    TemplateCopier copier(out);
    std::array<char, std::size_t{64} * 1024> chunk{};
    while (out.ok()) {
        const std::ptrdiff_t count = reader.read(chunk);
        if (count < 0)
            return TemplateCopyResult::ReadFailed;
        if (count == 0)
            break;
        if (copier.feed(std::string_view(chunk.data(), static_cast<std::size_t>(count)))) {
            if (titleBlockFound != nullptr)
                *titleBlockFound = copier.titleBlockFound();
            return TemplateCopyResult::EntitiesCopied;
        }
    }
    if (!out.ok())
        return TemplateCopyResult::WriteFailed;
    copier.finish();
    if (titleBlockFound != nullptr)
        *titleBlockFound = copier.titleBlockFound();
    return copier.entitiesFound() ? TemplateCopyResult::EntitiesCopied : TemplateCopyResult::NoEntitiesLine;
}

} // namespace quelix

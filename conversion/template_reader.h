#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace quelix {

// The bytes of a template file, read in chunks as they are on disk.
class TemplateReader {
public:
    virtual ~TemplateReader() = default;
    // Fills `buffer` from the next bytes: the count read, 0 at the end of the file, or
    // -1 when the file cannot be read.
    virtual std::ptrdiff_t read(std::span<char> buffer) = 0;
};

enum class TemplateOpenError { None, Missing, Unreadable };

// Opens this platform's template file at `path` (UTF-8); null with the reason when it
// cannot be opened.
std::unique_ptr<TemplateReader> openTemplateReader(const std::string& path, TemplateOpenError& error);

} // namespace quelix

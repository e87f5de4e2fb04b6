#pragma once

#include "conversion/convert.h"
#include "conversion/replacement_file.h"
#include "conversion/template_reader.h"

#include <functional>
#include <memory>
#include <string>

namespace quelix {

// Where a run gets its files: this platform's template reader and replacement file,
// unless a caller gives others, such as files that fail on purpose in a test.
struct ConvertFiles {
    std::function<std::unique_ptr<TemplateReader>(const std::string& path, TemplateOpenError& error)> openTemplate
        = openTemplateReader;
    std::function<std::unique_ptr<ReplacementFile>(std::string targetPath)> makeFile = makeReplacementFile;
};

// convert() and convertTo() with the files given.
ConvertResult convert(const ConvertRequest& request, const MessageSink& show, const ConvertFiles& files);
ConvertResult convertTo(
    ByteSink& drawing, const ConvertRequest& request, const MessageSink& show, const ConvertFiles& files);

} // namespace quelix

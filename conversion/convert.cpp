#include "conversion/convert.h"

#include "conversion/convert_files.h"
#include "conversion/helix_drawing.h"
#include "conversion/messages.h"
#include "conversion/output_path.h"
#include "conversion/parameter_reading.h"
#include "conversion/template_copy.h"

#include <memory>
#include <string>

namespace quelix {
namespace {

// A run into a new file at the output path, or into `destination` when one is given.
ConvertResult run(
    const ConvertRequest& request, ByteSink* destination, const MessageSink& show, const ConvertFiles& files)
{
    ConvertResult result;
    const auto tell = [&](Message::Kind kind, std::string text) {
        result.messages.push_back({kind, std::move(text)});
        if (show)
            show(result.messages.back());
    };
    const auto refuse = [&](std::string text) {
        tell(Message::Kind::Refusal, std::move(text));
        return result;
    };
    const auto complete = [&] {
        result.written = true;
        tell(Message::Kind::Completion, std::string(messages::kConverted));
        return result;
    };

    if (destination == nullptr)
        result.outputPath = outputPath(request.directory, request.fileName);
    if (destination == nullptr && request.fileName.empty())
        tell(Message::Kind::Refusal, std::string(messages::kFileNameMissing));

    TemplateOpenError templateError = TemplateOpenError::None;
    const auto templateReader = files.openTemplate(request.templatePath, templateError);
    if (!templateReader) {
        return refuse(templateError == TemplateOpenError::Missing ? messages::templateMissing(request.templateName)
                                                                  : messages::templateUnreadable(request.templateName));
    }

    const ParameterReading reading = readParameters(request);
    if (!reading.accepted())
        return refuse(reading.refusal);
    const HelixParameters& parameters = reading.parameters;
    // The missing name has been told already; there is nothing to add.
    if (destination == nullptr && result.outputPath.empty())
        return result;

    std::unique_ptr<ReplacementFile> file;
    if (destination == nullptr) {
        file = files.makeFile(result.outputPath);
        if (!file->open())
            return refuse(messages::cannotWrite(result.outputPath, file->error()));
    }
    LineWriter out(file ? *file : *destination);
    const TemplateCopyResult copied = copyTemplate(*templateReader, out);
    if (copied == TemplateCopyResult::ReadFailed || copied == TemplateCopyResult::NoEntitiesLine) {
        if (file)
            file->discard();
        // Without its ENTITIES line a template has nowhere to put the drawing, and no
        // reader would open the file.
        return refuse(copied == TemplateCopyResult::ReadFailed
                ? messages::templateUnreadable(request.templateName)
                : messages::templateWithoutEntities(request.templateName));
    }
    // Once a write has failed there is nothing more to write: the flush reports it.
    if (copied == TemplateCopyResult::EntitiesCopied)
        writeHelixDrawing(out, kLayerName, parameters);
    if (out.nonFiniteWritten()) {
        if (file)
            file->discard();
        return refuse(std::string(messages::kCoordinatesTooLarge));
    }
    if (!file)
        return out.flush() ? complete() : refuse(std::string(messages::kCannotWriteDestination));
    if (!out.flush() || !file->commit())
        return refuse(messages::cannotWrite(result.outputPath, file->error()));

    return complete();
}

} // namespace

ConvertResult convert(const ConvertRequest& request, const MessageSink& show)
{
    return run(request, nullptr, show, {});
}

ConvertResult convertTo(ByteSink& drawing, const ConvertRequest& request, const MessageSink& show)
{
    return run(request, &drawing, show, {});
}

ConvertResult convert(const ConvertRequest& request, const MessageSink& show, const ConvertFiles& files)
{
    return run(request, nullptr, show, files);
}

ConvertResult convertTo(
    ByteSink& drawing, const ConvertRequest& request, const MessageSink& show, const ConvertFiles& files)
{
    return run(request, &drawing, show, files);
}

} // namespace quelix

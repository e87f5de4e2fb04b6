#include "conversion/convert.h"

#include "conversion/convert_files.h"
#include "conversion/helix_drawing.h"
#include "conversion/messages.h"
#include "conversion/output_path.h"
#include "conversion/parameter_reading.h"
#include "conversion/template_copy.h"

#include <memory>
#include <new>
#include <string>

namespace quelix {
namespace {

// Why the file could not be written, for a file that refused.
std::string fileRefusal(const ConvertResult& result, const ReplacementFile& file)
{
    if (file.error() == FileError::UntrustedLink)
        return messages::untrustedLink(file.refusedLink(), result.outputPath);
    return messages::cannotWrite(result.outputPath, file.error());
}

// A run into a new file at the output path, or into `destination` when one is given;
// its messages and outcome go into `result` as they come.
void run(const ConvertRequest& request, ByteSink* destination, const MessageSink& show, const ConvertFiles& files,
    ConvertResult& result)
{
    const auto tell = [&](Message::Kind kind, std::string text) {
        result.messages.push_back({kind, std::move(text)});
        if (show)
            show(result.messages.back());
    };
    const auto refuse = [&](std::string text) { tell(Message::Kind::Refusal, std::move(text)); };
    const auto complete = [&] {
        result.written = true;
        tell(Message::Kind::Completion, std::string(messages::kConverted));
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
        return;

    std::unique_ptr<ReplacementFile> file;
    if (destination == nullptr) {
        file = files.makeFile(result.outputPath);
        if (!file->open())
            return refuse(fileRefusal(result, *file));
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
    if (!file) {
        // Done only once the stream has taken the last byte and let go of it.
        if (!out.flush() || !destination->finish())
            return refuse(std::string(messages::kCannotWriteDestination));
        return complete();
    }
    if (!out.flush() || !file->commit())
        return refuse(fileRefusal(result, *file));
    complete();
}

// A run that ran out of memory has let go of what it held on the way out, its temporary
// file included, and is refused as any other run.
ConvertResult runToTheEnd(
    const ConvertRequest& request, ByteSink* destination, const MessageSink& show, const ConvertFiles& files)
{
    ConvertResult result;
    try {
        run(request, destination, show, files, result);
    } catch (const std::bad_alloc&) {
        if (!result.written) {
            result.messages.push_back({Message::Kind::Refusal, std::string(messages::kOutOfMemory)});
            if (show)
                show(result.messages.back());
        }
    }
    return result;
}

} // namespace

ConvertResult convert(const ConvertRequest& request, const MessageSink& show)
{
    return runToTheEnd(request, nullptr, show, {});
}

ConvertResult convertTo(ByteSink& drawing, const ConvertRequest& request, const MessageSink& show)
{
    return runToTheEnd(request, &drawing, show, {});
}

ConvertResult convert(const ConvertRequest& request, const MessageSink& show, const ConvertFiles& files)
{
    return runToTheEnd(request, nullptr, show, files);
}

ConvertResult convertTo(
    ByteSink& drawing, const ConvertRequest& request, const MessageSink& show, const ConvertFiles& files)
{
    return runToTheEnd(request, &drawing, show, files);
}

} // namespace quelix

#include "conversion/convert.h"

#include "conversion/convert_files.h"
#include "conversion/convert_group.h"
#include "conversion/helix_drawing.h"
#include "conversion/messages.h"
#include "conversion/output_path.h"
#include "conversion/parameter_reading.h"
#include "conversion/template_copy.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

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
// its messages and outcome go into `result` as they come. With `waiting`, a file that is
// complete is not committed but handed over there, and no completion is told yet.
void run(const ConvertRequest& request, ByteSink* destination, const MessageSink& show, const ConvertFiles& files,
    ConvertResult& result, std::unique_ptr<ReplacementFile>* waiting = nullptr)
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
    for (const std::string& warning : reading.warnings)
        tell(Message::Kind::Warning, warning);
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
    if (copied == TemplateCopyResult::EntitiesCopied && reading.spring)
        writeSpringDrawing(out, kLayerName, *reading.spring);
    else if (copied == TemplateCopyResult::EntitiesCopied)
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
    if (!out.flush())
        return refuse(fileRefusal(result, *file));
    if (waiting != nullptr) {
        *waiting = std::move(file);
        return;
    }
    if (!file->commit())
        return refuse(fileRefusal(result, *file));
    complete();
}

void tellInto(ConvertResult& result, const MessageSink& show, Message::Kind kind, std::string text)
{
    result.messages.push_back({kind, std::move(text)});
    if (show)
        show(result.messages.back());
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

ConvertGroup::ConvertGroup(std::size_t capacity)
    : capacity_(std::max<std::size_t>(1, capacity))
{
}

ConvertGroup::~ConvertGroup() = default;

void ConvertGroup::run(const ConvertRequest& request, const MessageSink& show, const Finished& finished)
{
    WaitingRun waiting{{}, nullptr, show, finished};
    try {
        quelix::run(request, nullptr, show, {}, waiting.result, &waiting.file);
    } catch (const std::bad_alloc&) {
        // As convert() does: the run let go of what it held, its temporary file included.
        waiting.file.reset();
        tellInto(waiting.result, show, Message::Kind::Refusal, std::string(messages::kOutOfMemory));
    }
    if (!waiting.file) {
        if (finished)
            finished(waiting.result);
        return;
    }
    waiting_.push_back(std::move(waiting));
    if (waiting_.size() >= capacity_)
        commit();
}

void ConvertGroup::commit()
{
    // Taken out first: a `finished` that runs another run starts a new group.
    std::vector<WaitingRun> runs = std::exchange(waiting_, {});
    std::vector<ReplacementFile*> files;
    files.reserve(runs.size());
    for (const WaitingRun& waiting : runs)
        files.push_back(waiting.file.get());
    commitTogether(files);
    for (WaitingRun& waiting : runs) {
        ConvertResult& result = waiting.result;
        if (waiting.file->error() == FileError::None) {
            result.written = true;
            tellInto(result, waiting.show, Message::Kind::Completion, std::string(messages::kConverted));
        } else {
            tellInto(result, waiting.show, Message::Kind::Refusal, fileRefusal(result, *waiting.file));
        }
        waiting.file.reset();
        if (waiting.finished)
            waiting.finished(result);
    }
}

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

#include "conversion/convert.h"

#include "conversion/messages.h"
#include "conversion/number_rule.h"
#include "conversion/output_path.h"
#include "conversion/replacement_file.h"
#include "conversion/template_copy.h"
#include "conversion/template_reader.h"

#include <array>
#include <string>

namespace quelix {
namespace {

struct Field {
    std::string_view caption;
    FieldNumber number;
};

} // namespace

ConvertResult convert(const ConvertRequest& request, const MessageSink& show)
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

    result.outputPath = outputPath(request.directory, request.fileName);
    if (request.fileName.empty())
        tell(Message::Kind::Refusal, std::string(messages::kFileNameMissing));

    TemplateOpenError templateError = TemplateOpenError::None;
    const auto templateReader = openTemplateReader(std::string(kTemplatePath), templateError);
    if (!templateReader)
        return refuse(std::string(messages::kTemplateMissing));

    const Field diameter{"直径", readFieldNumber(request.diameter)};
    const Field pitch{"ピッチ", readFieldNumber(request.pitch)};
    const Field turns{"巻数", readFieldNumber(request.turns)};
    const Field diameterIncrement{"径増分", readFieldNumber(request.diameterIncrement)};
    const Field pitchIncrement{"ピッチ増分", readFieldNumber(request.pitchIncrement)};
    const HelixParameters parameters{
        .diameter = diameter.number.value,
        .pitch = pitch.number.value,
        .turns = turns.number.value,
        .diameterIncrement = diameterIncrement.number.value,
        .pitchIncrement = pitchIncrement.number.value,
        .direction = request.direction,
    };

    if (parameters.diameter == 0)
        return refuse(std::string(messages::kDiameterMissing));
    if (parameters.pitch == 0)
        return refuse(std::string(messages::kPitchMissing));
    for (const Field* field : {&diameter, &pitch, &turns, &diameterIncrement, &pitchIncrement}) {
        if (!field->number.fits)
            return refuse(messages::valueTooLarge(field->caption));
    }
    if (!finalAngle(parameters.turns).withinLimit)
        return refuse(std::string(messages::kTooManyTurns));
    // The missing name has been told already; there is nothing to add.
    if (result.outputPath.empty())
        return result;

    const auto file = makeReplacementFile(result.outputPath);
    if (!file->open())
        return refuse(messages::cannotWrite(result.outputPath, file->error()));
    LineWriter out(*file);
    const TemplateCopyResult copied = copyTemplate(*templateReader, out);
    if (copied == TemplateCopyResult::ReadFailed) {
        file->discard();
        return refuse(std::string(messages::kTemplateUnreadable));
    }
    writeHelixDrawing(out, kLayerName, parameters);
    if (out.nonFiniteWritten()) {
        file->discard();
        return refuse(std::string(messages::kCoordinatesTooLarge));
    }
    if (!out.flush() || !file->commit())
        return refuse(messages::cannotWrite(result.outputPath, file->error()));

    result.written = true;
    tell(Message::Kind::Completion, std::string(messages::kConverted));
    return result;
}

} // namespace quelix

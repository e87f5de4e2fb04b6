#include "conversion/convert.h"

#include "conversion/messages.h"
#include "conversion/number_rule.h"
#include "conversion/output_path.h"
#include "conversion/replacement_file.h"
#include "conversion/template_copy.h"

#include <array>

namespace quelix {
namespace {

struct Field {
    std::string_view caption;
    FieldNumber number;
};

} // namespace

bool convert(const ConvertRequest& request, const MessageSink& show)
{
    const auto refuse = [&show](std::string_view text) {
        show({Message::Kind::Refusal, std::string(text)});
        return false;
    };

    const std::string outputPath = fn(request.directory, request.fileName);
    if (request.fileName.empty())
        refuse(messages::kFileNameMissing);

    TemplateFile templateFile(kTemplatePath);
    if (!templateFile.isOpen())
        return refuse(messages::kTemplateMissing);

    const std::array<Field, 5> fields = {{
        {"直径", readFieldNumber(request.diameter)},
        {"ピッチ", readFieldNumber(request.pitch)},
        {"巻数", readFieldNumber(request.turns)},
        {"径増分", readFieldNumber(request.diameterIncrement)},
        {"ピッチ増分", readFieldNumber(request.pitchIncrement)},
    }};
    const HelixParameters parameters{fields[0].number.value, fields[1].number.value, fields[2].number.value,
        fields[3].number.value, fields[4].number.value, request.direction};

    if (parameters.diameter == 0)
        return refuse(messages::kDiameterMissing);
    if (parameters.pitch == 0)
        return refuse(messages::kPitchMissing);
    for (const Field& field : fields) {
        if (!field.number.fits)
            return refuse(messages::valueTooLarge(field.caption));
    }
    if (!finalAngle(parameters.turns).withinLimit)
        return refuse(messages::kTooManyTurns);
    if (outputPath.empty())
        return false;

    ReplacementFile file(outputPath);
    if (!file.open())
        return refuse(messages::cannotWrite(outputPath, file.errorNumber()));
    LineWriter out(file);
    if (!templateFile.copyTo(out)) {
        file.discard();
        return refuse(messages::kTemplateUnreadable);
    }
    writeHelixDrawing(out, layerName, parameters);
    if (out.nonFiniteWritten()) {
        file.discard();
        return refuse(messages::kCoordinatesTooLarge);
    }
    if (!out.flush() || !file.commit())
        return refuse(messages::cannotWrite(outputPath, file.errorNumber()));

    show({Message::Kind::Completion, std::string(messages::kConverted)});
    return true;
}

} // namespace quelix

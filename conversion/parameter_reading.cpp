#include "conversion/parameter_reading.h"

#include "conversion/field_text.h"
#include "conversion/messages.h"
#include "conversion/number_rule.h"

#include <string_view>

namespace quelix {
namespace {

// The most turns drawn, as the refusal says: "10000巻以下にしてください。" Any count up
// to it keeps the last angle within kMaxDrawnAngle.
constexpr double kMaxTurns = kMaxDrawnAngle / 360.0;
static_assert(kMaxTurns == 10000);

struct Field {
    std::string_view caption;
    FieldNumber number;
};

} // namespace

ParameterReading readParameters(const ConvertRequest& request)
{
    const Field diameter{"直径", readFieldNumber(foldFullWidth(request.diameter))};
    const Field pitch{"ピッチ", readFieldNumber(foldFullWidth(request.pitch))};
    const Field turns{"巻数", readFieldNumber(foldFullWidth(request.turns))};
    const Field diameterIncrement{"径増分", readFieldNumber(foldFullWidth(request.diameterIncrement))};
    const Field pitchIncrement{"ピッチ増分", readFieldNumber(foldFullWidth(request.pitchIncrement))};
    ParameterReading reading;
    reading.parameters = {
        .diameter = diameter.number.value,
        .pitch = pitch.number.value,
        .turns = turns.number.value,
        .diameterIncrement = diameterIncrement.number.value,
        .pitchIncrement = pitchIncrement.number.value,
        .direction = request.direction,
    };

    const HelixParameters& p = reading.parameters;
    if (p.diameter == 0) {
        reading.refusal = messages::kDiameterMissing;
        return reading;
    }
    if (p.pitch == 0) {
        reading.refusal = messages::kPitchMissing;
        return reading;
    }
    for (const Field* field : {&diameter, &pitch, &turns, &diameterIncrement, &pitchIncrement}) {
        if (!field->number.fits) {
            reading.refusal = messages::valueTooLarge(field->caption);
            return reading;
        }
    }
    // The count as read, before its angle is rounded: 10000.0013 turns is more than the
    // message allows, though its last angle rounds to that of 10,000 turns.
    if (p.turns > kMaxTurns)
        reading.refusal = messages::kTooManyTurns;
    return reading;
}

} // namespace quelix

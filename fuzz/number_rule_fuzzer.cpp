// The number rule against a reference reading: a regular expression finds the number
// at the start of the text and strtod reads it in the C locale.
#include "conversion/number_rule.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <regex>
#include <string>

namespace {

double referenceReading(const std::string& text, bool& overflow)
{
    static const std::regex number(R"(^[ \t]*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))");
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    std::smatch match;
    overflow = false;
    if (!std::regex_search(text, match, number))
        return 0;
    const std::string prefix = match[1].str();
    errno = 0;
    const double value = ::strtod_l(prefix.c_str(), nullptr, cLocale);
    overflow = errno == ERANGE && std::isinf(value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The text is read where libFuzzer put it, so a read past its end is caught.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quelix::FieldNumber read = quelix::readFieldNumber(text);

    bool overflow = false;
    const double expected = referenceReading(std::string(text), overflow);
    if (read.fits != !overflow)
        std::abort();
    if (read.fits && !std::isfinite(read.value))
        std::abort(); // later code would take it for a number
    // Equal values, and the same sign: -0 and 0 compare equal but are told apart by signbit.
    if (read.value != expected || std::signbit(read.value) != std::signbit(expected))
        std::abort();
    return 0;
}

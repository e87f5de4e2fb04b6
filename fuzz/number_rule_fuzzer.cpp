// The number rule against a reference reading by strtod in the C locale, which reads
// the same decimal numbers but also skips other white space and reads hexadecimal,
// "inf" and "nan"; the reference turns those away first.
#include "conversion/number_rule.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

double referenceReading(const std::string& text, bool& overflow)
{
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    overflow = false;
    std::size_t pos = text.find_first_not_of(" \t");
    if (pos == std::string::npos)
        return 0;
    const bool negative = text[pos] == '-';
    const std::size_t afterSign = text[pos] == '+' || text[pos] == '-' ? pos + 1 : pos;
    const auto at = [&text](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    const bool digit = at(afterSign) >= '0' && at(afterSign) <= '9';
    const bool pointDigit = at(afterSign) == '.' && at(afterSign + 1) >= '0' && at(afterSign + 1) <= '9';
    if (!digit && !pointDigit)
        return 0;
    if (at(afterSign) == '0' && (at(afterSign + 1) == 'x' || at(afterSign + 1) == 'X'))
        return negative ? -0.0 : 0.0; // the number is the 0 before the x
    errno = 0;
    const double value = ::strtod_l(text.c_str() + pos, nullptr, cLocale);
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

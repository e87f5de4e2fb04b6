#include "tests/windows/support/drawing_comparison.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace quelix::test {
namespace {

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    }
    return lines;
}

std::optional<double> numberOf(std::string_view line)
{
    double value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || end != line.data() + line.size())
        return std::nullopt;
    return value;
}

// One unit in the last place of `value`.
double ulp(double value)
{
    return std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
}

} // namespace

::testing::AssertionResult sameDrawing(
    const std::string& written, const std::string& reference, DrawingScale scale, int ulps)
{
    const auto actual = linesOf(written);
    const auto expected = linesOf(reference);
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " lines, expected " << expected.size();

    const double planeTolerance = ulps * ulp(scale.radius);
    const double heightTolerance = ulps * ulp(scale.height);
    std::string_view entity;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i > 0 && expected[i - 1] == "  0")
            entity = expected[i];
        if (actual[i] == expected[i])
            continue;
        const std::string_view code = i > 0 ? expected[i - 1] : std::string_view();
        const bool coordinate = entity == "VERTEX" && (code == " 10" || code == " 20" || code == " 30");
        const auto a = numberOf(actual[i]);
        const auto e = numberOf(expected[i]);
        const double tolerance = code == " 30" ? heightTolerance : planeTolerance;
        if (!coordinate || !a || !e || std::fabs(*a - *e) > tolerance) {
            return ::testing::AssertionFailure() << "line " << i + 1 << ": \"" << actual[i] << "\", expected \""
                                                 << expected[i] << "\" (tolerance " << tolerance << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace quelix::test

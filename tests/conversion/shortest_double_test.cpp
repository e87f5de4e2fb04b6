// The drawing's numbers are written by our own shortest-double formatter, which must give
// every double exactly the text std::to_chars gives it.
#include "conversion/shortest_double.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quelix {
namespace {

std::string ours(double value)
{
    char text[32];
    return {text, writeShortestDouble(text, value)};
}

std::string standard(double value)
{
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// Checks every value, reporting the first few that differ.
void expectSameTextAsToChars(const std::vector<double>& values)
{
    int differences = 0;
    for (const double value : values) {
        if (!std::isfinite(value))
            continue;
        const std::string expected = standard(value);
        const std::string actual = ours(value);
        if (actual != expected && ++differences <= 5)
            ADD_FAILURE() << "for " << expected << " (bits " << std::hex << std::bit_cast<std::uint64_t>(value)
                          << ") we wrote " << actual;
    }
    EXPECT_EQ(differences, 0);
}

TEST(ShortestDouble, WritesWhatToCharsWritesAtEveryScale)
{
    // Powers of two and ten with their neighbours: the exponent ranges, the interval's
    // uneven bounds at powers of two, exact values, and the choice of fixed or scientific.
    std::vector<double> values;
    for (int e = -1075; e <= 1024; ++e) {
        const double power = std::ldexp(1.0, e);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL), -power});
    }
    for (int e = -325; e <= 309; ++e) {
        const double power = std::pow(10.0, e);
        for (const double factor : {1.0, 1.5, 3.0, 12.0, 123.0})
            values.push_back(factor * power);
        values.insert(values.end(), {std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL)});
    }
    for (int i = 0; i < 20'000; ++i)
        values.insert(values.end(), {double(i), i / 1000.0, i * 0.1, i * 1e10, i * 1e-10});
    using limits = std::numeric_limits<double>;
    values.insert(values.end(),
        {limits::max(), limits::min(), limits::denorm_min(), 0.0, -0.0, 1500000, 0.0001, 2.0e22,
            1180591620717411303424.0});
    expectSameTextAsToChars(values);
}

TEST(ShortestDouble, WritesWhatToCharsWritesForRandomDoubles)
{
    std::mt19937_64 random(20261213);
    std::vector<double> values;
    for (int i = 0; i < 500'000; ++i) {
        values.push_back(std::bit_cast<double>(random())); // any double, subnormals included
        // The drawing's own range: 17 significant digits from 1e-4 to 1e7.
        const double fraction = std::ldexp(static_cast<double>(random() >> 11), -53);
        values.push_back(-fraction * std::pow(10.0, static_cast<int>(random() % 12) - 4));
    }
    expectSameTextAsToChars(values);
}

} // namespace
} // namespace quelix

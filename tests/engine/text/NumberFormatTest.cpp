/*
 * Checks turning numbers into text, either through a digit pattern with format() or in the
 * shortest form that reads back unchanged with text(). Tables of cases drive the float overloads,
 * while separate tests cover integers, doubles and a pattern that is not understood. Integers must
 * not pass through floating point, and floats must not be widened to double before printing,
 * because either would change the digits.
 */
#include "engine/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct PatternCase {
  float value;
  const char* pattern;
  const char* expected;
};

class NumberPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(NumberPattern, Formats) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(NumberFormat::format(c.value, c.pattern), c.expected) << c.value << " as " << c.pattern;
}

// Zeros in a pattern set a minimum number of digits, not a maximum: 120 under "00" stays "120".
// Rounding can carry into a new digit, as 99.5 does to "100" and 9.96 to "10.0".
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberPattern,
    testing::Values(
        // "0": halves round away from zero, not to even.
        PatternCase{119.5f, "0", "120"}, PatternCase{2.5f, "0", "3"}, PatternCase{-2.5f, "0", "-3"},
        PatternCase{0.4f, "0", "0"}, PatternCase{0.5f, "0", "1"}, PatternCase{1.5f, "0", "2"},
        PatternCase{-0.4f, "0", "0"},  // rounds to zero: no "-0"
        PatternCase{1234567.0f, "0", "1234567"},
        // "00": timer digits.
        PatternCase{5, "00", "05"}, PatternCase{59, "00", "59"}, PatternCase{120, "00", "120"},
        PatternCase{7.6f, "00", "08"}, PatternCase{0, "00", "00"}, PatternCase{9.5f, "00", "10"},
        PatternCase{99.5f, "00", "100"},
        // Fixed decimals round the value as it reads: 12.45f is 12.4499998... but reads "12.45".
        PatternCase{12.45f, "0.0", "12.5"}, PatternCase{3, "0.0", "3.0"}, PatternCase{9.96f, "0.0", "10.0"},
        PatternCase{-0.04f, "0.0", "0.0"}, PatternCase{0.125f, "0.00", "0.13"}, PatternCase{1.005f, "0.00", "1.01"},
        PatternCase{2, "0.00", "2.00"}, PatternCase{0.0001f, "0.00", "0.00"},
        // '#' shows only significant digits.
        PatternCase{1.5f, "0.##", "1.5"}, PatternCase{2, "0.##", "2"}, PatternCase{1.006f, "0.##", "1.01"},
        PatternCase{0.5f, "#.0", ".5"}));

TEST(NumberFormat, IntegersFormatExactly) {
  EXPECT_EQ(NumberFormat::format(5, "00"), "05");
  EXPECT_EQ(NumberFormat::format(7, "0.0"), "7.0");
  // The minus sign does not count towards the two digits, so -3 gives "-03" and not "-3".
  EXPECT_EQ(NumberFormat::format(-3, "00"), "-03");
  // The magnitude 2^63 does not fit in std::int64_t, so negating the value in that type to get its
  // digits would overflow.
  EXPECT_EQ(NumberFormat::format(std::numeric_limits<std::int64_t>::min(), "0"), "-9223372036854775808");
  // 2^53 + 1 has no double; going through floating point would show ...992.
  EXPECT_EQ(NumberFormat::format(std::int64_t{9007199254740993}, "0"), "9007199254740993");
  EXPECT_EQ(NumberFormat::text(-42), "-42");
}

struct TextCase {
  float value;
  const char* expected;
};

class NumberText : public testing::TestWithParam<TextCase> {};

TEST_P(NumberText, IsShortestForm) { EXPECT_EQ(NumberFormat::text(GetParam().value), GetParam().expected); }

// The cases sit around the switch to exponent form: 0.0001 stays plain but 0.00001 becomes
// "1E-05", with at least two exponent digits. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberText,
    testing::Values(TextCase{120, "120"}, TextCase{12.5f, "12.5"}, TextCase{0.1f, "0.1"}, TextCase{-1.5f, "-1.5"},
                    TextCase{1e-7f, "1E-07"}, TextCase{0.0001f, "0.0001"}, TextCase{0.00001f, "1E-05"},
                    TextCase{-0.0f, "0"}, TextCase{0.0f, "0"}, TextCase{16777216.0f, "16777216"},
                    TextCase{3.4028235e38f, "3.4028235E+38"}, TextCase{1e15f, "1E+15"},
                    TextCase{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                    TextCase{std::numeric_limits<float>::infinity(), "Infinity"},
                    TextCase{-std::numeric_limits<float>::infinity(), "-Infinity"}));

TEST(NumberFormat, DoubleTextUsesDoublePrecision) {
  EXPECT_EQ(NumberFormat::text(0.1), "0.1");
  EXPECT_EQ(NumberFormat::text(1.0 / 3.0), "0.3333333333333333");
  // Widening 0.1f keeps its float error, and double precision then prints it in full. The float
  // overload gives "0.1" for the same value.
  EXPECT_EQ(NumberFormat::text(static_cast<double>(0.1f)), "0.10000000149011612");
}

TEST(NumberFormat, DefaultTextReadsBackAsTheSameFloat) {
  // A fixed start makes the sequence the same on each run. Unsigned arithmetic wraps at 32 bits,
  // and using the state as raw float bits reaches tiny and huge values of both signs, not just
  // everyday ones.
  std::uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;
    float value = 0;
    std::memcpy(&value, &state, sizeof value);
    // NaN and infinity are not numbers to round-trip. Zero is left out because negative zero
    // prints as "0" and would read back with different bits.
    if (!std::isfinite(value) || value == 0) continue;
    const std::string text = NumberFormat::text(value);
    const float back = std::strtof(text.c_str(), nullptr);
    // Compares bits, so even an error in the last place fails.
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
  }
}

TEST(NumberFormat, UnknownPatternWarnsAndFallsBack) {
  LogCapture log;
  // A pattern that is not understood falls back to the same result as text(), and the warning
  // names the pattern so that it can be found.
  EXPECT_EQ(NumberFormat::format(12.5f, "N0"), "12.5");
  EXPECT_TRUE(log.contains("N0", LogLevel::Warning));
  EXPECT_EQ(NumberFormat::format(3, ""), "3");
}

}  // namespace
}  // namespace engine

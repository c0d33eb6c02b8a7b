// The float text helpers must read and write exactly as std::from_chars and std::to_chars do,
// wherever the standard library lacks them: scripts, scene calls and JSON rely on what they accept.
#include "engine/core/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

using namespace engine;

namespace {

struct ReadCase {
  std::string_view text;
  std::size_t used;  // characters read
  std::errc error;
  double value;  // when read; otherwise the value must stay untouched
};

TEST(FloatChars, ReadsWhatFromCharsReads) {
  constexpr double kUntouched = 123.0;
  const double inf = std::numeric_limits<double>::infinity();
  const ReadCase cases[] = {
      {"1.5", 3, std::errc(), 1.5},
      {"-0.25e2", 7, std::errc(), -25},
      {".5", 2, std::errc(), 0.5},
      {"7.", 2, std::errc(), 7},
      {"3e", 1, std::errc(), 3},        // an exponent without digits is not part of the number
      {"2e+x", 1, std::errc(), 2},
      {"12abc", 2, std::errc(), 12},
      {"0x10", 1, std::errc(), 0},      // no hex in the general format
      {"inf", 3, std::errc(), inf},
      {"-Infinity", 9, std::errc(), -inf},
      {"1e400", 5, std::errc::result_out_of_range, kUntouched},
      {"1e-400", 6, std::errc::result_out_of_range, kUntouched},
      {"+1", 0, std::errc::invalid_argument, kUntouched},
      {" 1", 0, std::errc::invalid_argument, kUntouched},
      {"", 0, std::errc::invalid_argument, kUntouched},
      {"-", 0, std::errc::invalid_argument, kUntouched},
      {".", 0, std::errc::invalid_argument, kUntouched},
      {"e5", 0, std::errc::invalid_argument, kUntouched},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    double v = kUntouched;
    const auto [end, error] = floatFromChars(c.text.data(), c.text.data() + c.text.size(), v);
    EXPECT_EQ(error, c.error);
    if (c.error != std::errc::invalid_argument) {
      EXPECT_EQ(static_cast<std::size_t>(end - c.text.data()), c.used);
    } else {
      EXPECT_EQ(end, c.text.data());
    }
    EXPECT_EQ(v, c.value);
  }

  double nan = 0;
  const std::string_view text = "nan(abc)x";
  const auto [end, error] = floatFromChars(text.data(), text.data() + text.size(), nan);
  EXPECT_EQ(error, std::errc());
  EXPECT_EQ(end - text.data(), 8);
  EXPECT_TRUE(std::isnan(nan));
}

TEST(FloatChars, FloatsReadTheNearestFloat) {
  float f = 0;
  const std::string_view text = "0.1";
  floatFromChars(text.data(), text.data() + text.size(), f);
  EXPECT_EQ(f, 0.1f);
  const std::string_view big = "1e39";
  f = 2;
  EXPECT_EQ(floatFromChars(big.data(), big.data() + big.size(), f).ec, std::errc::result_out_of_range);
  EXPECT_EQ(f, 2);
}

std::string written(auto value) {
  char text[64];
  const auto [end, error] = floatToCharsScientific(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "error";
}

TEST(FloatChars, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(written(1.5), "1.5e+00");
  EXPECT_EQ(written(0.1), "1e-01");
  EXPECT_EQ(written(0.1f), "1e-01");  // a float's shortest text, not its double's 1.0000000149011612
  EXPECT_EQ(written(120.0f), "1.2e+02");
  EXPECT_EQ(written(1.0 / 3.0), "3.333333333333333e-01");
  EXPECT_EQ(written(5e-324), "5e-324");
  EXPECT_EQ(written(std::numeric_limits<float>::max()), "3.4028235e+38");
  EXPECT_EQ(written(0.0), "0e+00");
  EXPECT_EQ(written(-std::numeric_limits<double>::infinity()), "-inf");

  char small[4];
  EXPECT_EQ(floatToCharsScientific(small, small + sizeof small, 1.5).ec, std::errc::value_too_large);
}

}  // namespace

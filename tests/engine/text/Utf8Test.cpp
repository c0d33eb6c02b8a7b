#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

constexpr char32_t R = Utf8::kReplacement;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, DecodesOrReplaces) { EXPECT_EQ(Utf8::decode(GetParam().bytes), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    testing::Values(
        DecodeCase{"ascii", "01 : 59", U"01 : 59"},
        DecodeCase{"mixed_widths", "金币: \xC3\xA9\xF0\x9F\x98\x80", U"金币: \u00E9\U0001F600"},
        DecodeCase{"stray_continuation", "a\x80z", {U'a', R, U'z'}},
        // The byte that interrupts a sequence is read again on its own, so 'A' survives.
        DecodeCase{"truncated_then_ascii", "\xE9\x87" "A", {R, U'A'}},
        DecodeCase{"truncated_at_end", "a\xF0\x9F\x98", {U'a', R}},
        DecodeCase{"overlong_two_byte_lead", "\xC0\xAF", {R, R}},
        DecodeCase{"overlong_three_byte", "\xE0\x80\xAF", {R}},
        DecodeCase{"surrogate", "\xED\xA0\x80", {R}},
        DecodeCase{"above_max", "\xF4\x90\x80\x80", {R}},
        DecodeCase{"invalid_lead", "\xF8\xFF", {R, R}},
        DecodeCase{"lead_then_lead", "\xE9\xE9\x87\x91", {R, U'金'}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Utf8, EveryTwoByteInputDecodesWithoutOverrunning) {
  // Each output character consumes at least one byte, so the output is never longer than the
  // input, and a decoder that reads past the end shows up under the sanitizers here.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
      const std::u32string decoded = Utf8::decode(bytes);
      ASSERT_GE(decoded.size(), 1u);
      ASSERT_LE(decoded.size(), 2u);
    }
  }
}

TEST(Utf8, EncodeRoundTripsAndReplacesInvalidCodePoints) {
  const std::u32string text = U"金币: 300 \u00E9\U0001F600\u07FF\uFFFF";
  EXPECT_EQ(Utf8::decode(Utf8::encode(text)), text);
  EXPECT_EQ(Utf8::encode(std::u32string{char32_t{0xD800}, char32_t{0x110000}}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine

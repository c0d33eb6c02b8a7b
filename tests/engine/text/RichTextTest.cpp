/*
 * Feeds marked-up strings to RichText::parse and compares each resulting run, text and colour,
 * with an expected list. Text outside a tag takes the base colour passed in, while a tag that
 * cannot be resolved or paired stays in the output as ordinary text. Two further tests cover the
 * lookup of a colour by name or hex code, and the plain path that leaves tags untouched.
 */
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Differs from every colour the tags below name, so a run that wrongly falls back to the base
// colour cannot pass by chance.
const glm::vec4 kBase{0.2f, 0.3f, 0.4f, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kYellow{1, 1, 0, 1};
// 136 is 0x88, the green byte of #FF8800. The name "orange" is a different colour, #FFA500.
const glm::vec4 kOrange{1, 136 / 255.0f, 0, 1};

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<TextRun> expected;
};

class RichTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoColouredRuns) {
  const std::vector<TextRun> runs = RichText::parse(GetParam().text, kBase);
  // An assertion, because the loop indexes both lists with the same i.
  ASSERT_EQ(runs.size(), GetParam().expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].text, GetParam().expected[i].text);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(runs[i].color[c], GetParam().expected[i].color[c], 1e-6f);
  }
}

// Neighbouring runs of equal colour come out as one: "a" in red and "b" in #FF0000 give a single
// "ab".
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    testing::Values(
        ParseCase{"plain", "金币:   300", {{"金币:   300", kBase}}},
        ParseCase{"empty", "", {}},
        ParseCase{"by_name", "Fuel <color=red>low</color>!", {{"Fuel ", kBase}, {"low", kRed}, {"!", kBase}}},
        ParseCase{"by_hex", "<color=#FF8800>+50</color>", {{"+50", kOrange}}},
        ParseCase{"hex_with_alpha", "<color=#0000FF80>x</color>", {{"x", {0, 0, 1, 128 / 255.0f}}}},
        ParseCase{"nested",
                  "<color=red>a<color=blue>b</color>c</color>d",
                  {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", kBase}}},
        ParseCase{"case_and_quotes", "<COLOR=\"Yellow\">y</Color>", {{"y", kYellow}}},
        ParseCase{"same_colour_merges", "<color=red>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
        ParseCase{"unknown_tag_kept", "<b>bold</b>", {{"<b>bold</b>", kBase}}},
        ParseCase{"unknown_name_kept", "<color=banana>x</color>", {{"<color=banana>x</color>", kBase}}},
        ParseCase{"bad_hex_kept", "<color=#FF88>x</color><color=#GG0000>y</color>",
                  {{"<color=#FF88>x</color><color=#GG0000>y</color>", kBase}}},
        ParseCase{"unclosed_kept", "<color=red>x", {{"<color=red>x", kBase}}},
        ParseCase{"stray_close_kept", "x</color>", {{"x</color>", kBase}}},
        ParseCase{"unterminated_tag_kept", "a <color=red b</color>", {{"a <color=red b</color>", kBase}}},
        // Only the outer tag lacks a partner: it stays as text, the inner pair still colours.
        ParseCase{"outer_unclosed", "<color=red>a<color=blue>b</color>", {{"<color=red>a", kBase}, {"b", kBlue}}},
        ParseCase{"cjk_inside", "收获<color=#FF8800>金币</color>", {{"收获", kBase}, {"金币", kOrange}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Two failed lookups would also compare equal, so the loop below separately requires that the
// names resolve.
TEST(RichText, ColourNamesAndAliases) {
  EXPECT_EQ(RichText::color("grey"), RichText::color("gray"));
  EXPECT_EQ(RichText::color("cyan"), RichText::color("#00FFFF"));
  EXPECT_EQ(RichText::color("magenta"), RichText::color("#ff00ff"));
  EXPECT_EQ(RichText::color("orange"), RichText::color("#FFA500FF"));
  for (const char* name : {"red", "green", "blue", "yellow", "white", "black", "orange", "grey", "cyan", "magenta"})
    EXPECT_TRUE(RichText::color(name).has_value()) << name;
  EXPECT_FALSE(RichText::color("").has_value());
  EXPECT_FALSE(RichText::color("#").has_value());
}

TEST(RichText, PlainKeepsTags) {
  const std::vector<TextRun> runs = RichText::plain("<color=red>x</color>", kBase);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=red>x</color>");
}

}  // namespace
}  // namespace engine

/*
 * Lays out short strings with the placeholder font, whose fixed metrics let expected positions be
 * written as plain arithmetic. The fixture's lay() forces the font size and remembers the decoded
 * text, and lineTexts() later cuts that text by the quad range of each line, so it must be given
 * the layout from the latest lay() call. Two parameterised suites cover alignment and wrapping.
 * The single tests cover blocks of lines, overflow, truncation, trailing spaces, run colours and
 * scaling.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// The placeholder font has exact, font-independent metrics at a 20 px em: every visible
// character is a box 12 px wide in advance, a space 5 px, ascent 16, descent -4, lines 20 apart.
constexpr float kChar = 12;
constexpr float kSpace = 5;
constexpr float kAscent = 16;
constexpr float kLine = 20;

class Layout : public testing::Test {
 protected:
  // The box is a copy, so the font size of 0 that many tests pass is replaced here without
  // touching the caller's box. At 20 px the glyph metrics apply unscaled.
  TextLayout lay(std::string_view text, TextBox box) {
    box.fontSize = 20;
    text_ = Utf8::decode(text);
    return TextLayout::build(font_, text, {1, 1, 1, 1}, box);
  }

  /// The characters of each line, for readable expectations; relies on one quad per character.
  std::vector<std::u32string> lineTexts(const TextLayout& layout) const {
    std::vector<std::u32string> lines;
    std::u32string visible;
    for (char32_t cp : text_) {
      // Spaces and line breaks get no quad, so they are dropped to make an index into visible
      // equal a quad index. For "aa bb cc" visible is "aabbcc", and a line with firstQuad 4 and
      // quadCount 2 reads "cc".
      if (cp != U' ' && cp != U'\n' && cp != U'\r') visible.push_back(cp);
    }
    for (const TextLine& line : layout.lines)
      lines.push_back(visible.substr(static_cast<std::size_t>(line.firstQuad), static_cast<std::size_t>(line.quadCount)));
    return lines;
  }

  Font font_ = Font::placeholder(FontOptions{20, 256});
  std::u32string text_;
};

// Guards the constants above: if the placeholder's metrics change, this fails and points at the
// cause behind the other failures.
TEST_F(Layout, PlaceholderMetricsAreWhatTheseTestsAssume) {
  EXPECT_EQ(font_.glyph(U'a').advance, kChar);
  EXPECT_EQ(font_.glyph(U' ').advance, kSpace);
  EXPECT_EQ(font_.metrics().ascent, kAscent);
  EXPECT_EQ(font_.metrics().lineHeight, kLine);
}

struct AlignCase {
  HorizontalAlign horizontal;
  VerticalAlign vertical;
  float left;
  float baseline;
};

// Layout already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LayoutAlign : public Layout, public testing::WithParamInterface<AlignCase> {};

TEST_P(LayoutAlign, PlacesTheLineInTheRectangle) {
  // "abc" is 36 wide and 20 tall in a 100×40 rectangle.
  const AlignCase& c = GetParam();
  const TextLayout layout = lay("abc", {100, 40, 0, c.horizontal, c.vertical});
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_FLOAT_EQ(layout.lines[0].width, 3 * kChar);
  EXPECT_FLOAT_EQ(layout.lines[0].left, c.left);
  EXPECT_FLOAT_EQ(layout.lines[0].baseline, c.baseline);
  ASSERT_EQ(layout.quads.size(), 3u);
  // The box glyph's bitmap starts at the pen and rises 15 px (with its margin) above the baseline.
  EXPECT_FLOAT_EQ(layout.quads[0].x0, c.left);
  EXPECT_FLOAT_EQ(layout.quads[1].x0, c.left + kChar);
  EXPECT_FLOAT_EQ(layout.quads[0].y0, c.baseline - 15);
}

// The free space is 100 - 36 = 64 across and 40 - 20 = 20 down. Centring therefore gives a left of
// 32 and the middle a top of 10; right and bottom use the full 64 and 20. The baseline lies one
// ascent below the top, so the middle case expects 10 + 16 = 26.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutAlign,
    testing::Values(AlignCase{HorizontalAlign::Left, VerticalAlign::Top, 0, kAscent},
                    AlignCase{HorizontalAlign::Center, VerticalAlign::Top, 32, kAscent},
                    AlignCase{HorizontalAlign::Right, VerticalAlign::Top, 64, kAscent},
                    AlignCase{HorizontalAlign::Left, VerticalAlign::Middle, 0, 10 + kAscent},
                    AlignCase{HorizontalAlign::Center, VerticalAlign::Bottom, 32, 20 + kAscent},
                    AlignCase{HorizontalAlign::Right, VerticalAlign::Bottom, 64, 20 + kAscent}));

TEST_F(Layout, MultipleLinesAreCentredAsABlock) {
  // The block is 40 tall in a 100 px box, so it starts at 30. Each line is centred by its own
  // width: 24 px gives a left of 38, 48 px gives 26.
  const TextLayout layout = lay("ab\nabcd", {100, 100, 0, HorizontalAlign::Center, VerticalAlign::Middle});
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.height, kLine + kLine);
  EXPECT_FLOAT_EQ(layout.width, 4 * kChar);
  EXPECT_FLOAT_EQ(layout.lines[0].left, (100 - 2 * kChar) / 2);
  EXPECT_FLOAT_EQ(layout.lines[1].left, (100 - 4 * kChar) / 2);
  EXPECT_FLOAT_EQ(layout.lines[0].baseline, 30 + kAscent);
  EXPECT_FLOAT_EQ(layout.lines[1].baseline, 30 + kAscent + kLine);
}

struct WrapCase {
  const char* name;
  std::string text;
  float width;
  std::vector<std::u32string> lines;
};

class LayoutWrap : public Layout, public testing::WithParamInterface<WrapCase> {};

TEST_P(LayoutWrap, BreaksLines) {
  const TextLayout layout = lay(GetParam().text, {GetParam().width, 1000});
  EXPECT_EQ(lineTexts(layout), GetParam().lines);
  // A line may exceed the box only when a single character already does: at width 5 each line
  // still holds one 12 px character.
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, GetParam().width > 12 ? GetParam().width : 12);
}

// At 12 px a character, a width of 30 holds two and a width of 40 holds three. In "aa    bb" the
// four spaces would bring the first line to 44, yet they neither count towards its width nor move
// to the next line. "Hello" takes 60 of 70, so the next character, ending at 72, starts a new
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutWrap,
    testing::Values(
        // "aa bb" is 53 wide; another word would need 82.
        WrapCase{"at_spaces", "aa bb cc", 60, {U"aabb", U"cc"}},
        WrapCase{"spaces_hang_at_the_edge", "aa    bb", 30, {U"aa", U"bb"}},
        WrapCase{"fits_exactly", "aaaaa", 60, {U"aaaaa"}},
        WrapCase{"between_cjk", "金币金币金", 30, {U"金币", U"金币", U"金"}},
        WrapCase{"latin_then_cjk", "Hello金币", 70, {U"Hello", U"金币"}},
        // "，" may not begin a line, so "币" moves down with it.
        WrapCase{"no_break_before_comma", "金币，金币", 30, {U"金", U"币，", U"金币"}},
        WrapCase{"no_break_after_bracket", "金「币」", 40, {U"金", U"「币」"}},
        WrapCase{"overlong_word_breaks", "abcdefgh", 30, {U"ab", U"cd", U"ef", U"gh"}},
        WrapCase{"narrower_than_a_char", "abc", 5, {U"a", U"b", U"c"}},
        WrapCase{"newline", "ab\ncd", 1000, {U"ab", U"cd"}},
        WrapCase{"blank_line_and_trailing_newline", "a\n\nb\n", 1000, {U"a", U"", U"b", U""}},
        WrapCase{"newline_resets_the_width", "aaaa\naaaa", 50, {U"aaaa", U"aaaa"}},
        WrapCase{"crlf", "ab\r\ncd", 1000, {U"ab", U"cd"}},
        WrapCase{"empty", "", 100, {}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST_F(Layout, WithoutWrapLinesOverflowTheWidth) {
  TextBox box{20, 100, 0, HorizontalAlign::Center};
  // Turns off only the breaking at the width; the newline in the text still starts a second line.
  box.wrap = false;
  const TextLayout layout = lay("aa bb cc\nd", box);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.lines[0].width, 6 * kChar + 2 * kSpace);
  // The line is 82 wide in a 20 px box, so its left is -31: centred text overflows equally on both
  // sides.
  EXPECT_FLOAT_EQ(layout.lines[0].left, (20 - layout.lines[0].width) / 2);
}

TEST_F(Layout, TruncateDropsLinesThatDoNotFit) {
  // Two lines take 40 of the 45 px; a third would need 60 and is dropped together with its quad.
  TextBox box{1000, 45};
  box.truncate = true;
  const TextLayout cut = lay("a\nb\nc", box);
  EXPECT_EQ(cut.lines.size(), 2u);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.quads.size(), 2u);

  box.truncate = false;
  const TextLayout overflow = lay("a\nb\nc", box);
  EXPECT_EQ(overflow.lines.size(), 3u);
  // The flag reports dropped lines, not overflow: here all three lines are kept although they
  // reach past the box.
  EXPECT_FALSE(overflow.truncated);
  EXPECT_GT(overflow.height, 45);
}

TEST_F(Layout, TrailingSpacesDoNotShiftRightAlignedText) {
  const TextBox box{100, 40, 0, HorizontalAlign::Right};
  // Both lines start at 100 - 24 = 76, since the trailing spaces are left out of the width used
  // for alignment.
  EXPECT_FLOAT_EQ(lay("ab   ", box).lines[0].left, lay("ab", box).lines[0].left);
  // Inner spaces do count: the timer's spacing is kept.
  EXPECT_FLOAT_EQ(lay("01 : 59", box).lines[0].width, 5 * kChar + 2 * kSpace);
}

TEST_F(Layout, QuadsCarryRunColoursAndScaleWithFontSize) {
  // Calls build() directly because lay() would reset the font size to 20. The untagged "b" takes
  // the base colour, blue.
  const TextLayout layout =
      TextLayout::build(font_, "<color=red>a</color>b", {0, 0, 1, 1}, TextBox{400, 100, 40});
  ASSERT_EQ(layout.quads.size(), 2u);
  EXPECT_EQ(layout.quads[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(layout.quads[1].color, glm::vec4(0, 0, 1, 1));
  // Twice the atlas size: twice the advance and twice the bitmap.
  EXPECT_FLOAT_EQ(layout.quads[1].x0 - layout.quads[0].x0, 2 * kChar);
  const Glyph& g = font_.glyph(U'a');
  EXPECT_FLOAT_EQ(layout.quads[0].x1 - layout.quads[0].x0, 2.0f * static_cast<float>(g.width));
  // Scaling changes only the positions; the texture coordinates are the glyph's own.
  EXPECT_FLOAT_EQ(layout.quads[0].u0, g.u0);
  EXPECT_FLOAT_EQ(layout.quads[0].v1, g.v1);

  const TextLayout literal = TextLayout::build(font_, "<b>", {1, 1, 1, 1}, TextBox{400, 100, 20}, false);
  EXPECT_EQ(literal.quads.size(), 3u);
}

}  // namespace
}  // namespace engine

/*
 * Checks the path from finding a font file, through rasterising glyphs into an atlas, to laying
 * out text as quads. Tests that need a real CJK font skip themselves where none is installed,
 * while the failure tests use missing paths or small broken files and run anywhere. A font that
 * fails to load must still hand out a visible box for a glyph, so text layout keeps working. One
 * test changes a process-wide environment variable and has to put it back before it ends.
 */
#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/FontLocator.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

// Counts the non-zero pixels in a glyph's cell of its atlas page. Texture coordinates are
// fractions of the page, so they are scaled back to pixels, and adding 0.5 before the cast rounds:
// a corner that comes out as 2.9999 becomes 3, not 2. The glyph must have a bitmap, or there is no
// cell to read.
int inkedPixels(const Font& font, const Glyph& g) {
  const GlyphAtlas::Page& page = font.atlas().page(g.page);
  const int x0 = static_cast<int>(g.u0 * static_cast<float>(page.width) + 0.5f);
  const int y0 = static_cast<int>(g.v0 * static_cast<float>(page.height) + 0.5f);
  int count = 0;
  for (int y = y0; y < y0 + g.height; ++y) {
    for (int x = x0; x < x0 + g.width; ++x) count += page.pixels[static_cast<std::size_t>(y * page.width + x)] > 0;
  }
  return count;
}

class SystemFont : public testing::Test {
 protected:
  // The font member is already built when SetUp() runs. Skipping here keeps the test body from
  // running at all.
  void SetUp() override {
    if (!font_.loaded()) GTEST_SKIP() << "no font with CJK glyphs is installed (fonts-wqy-microhei)";
  }
  Font font_ = Font::system();
};

TEST_F(SystemFont, RasterisesCjkAndLatinGlyphs) {
  const FontMetrics& m = font_.metrics();
  EXPECT_GT(m.ascent, 0);
  EXPECT_LT(m.descent, 0);
  // descent is negative, so subtracting it adds the part below the baseline: ascent 30 and descent
  // -8 need a line height of at least 38.
  EXPECT_GE(m.lineHeight, m.ascent - m.descent);

  for (char32_t cp : {U'金', U'币', U'A', U'0'}) {
    const Glyph& g = font_.glyph(cp);
    SCOPED_TRACE(static_cast<int>(cp));
    EXPECT_FALSE(g.missing);
    // Stops the test if there is no bitmap, because the ink count below reads the atlas at the
    // glyph's position.
    ASSERT_TRUE(g.hasBitmap());
    EXPECT_LE(g.width, font_.pixelSize() + 4);
    EXPECT_LT(g.top, 0);  // ink sits above the baseline
    EXPECT_GT(g.advance, 0);
    // Real ink, not a blank cell: a fifth of the box for these shapes at least.
    EXPECT_GT(inkedPixels(font_, g), g.width * g.height / 5);
  }
  // An ideograph is a full em wide; a digit is narrower.
  EXPECT_NEAR(font_.glyph(U'金').advance, static_cast<float>(font_.pixelSize()), 1.0f);
  EXPECT_LT(font_.glyph(U'0').advance, font_.glyph(U'金').advance);
}

TEST_F(SystemFont, GlyphsAreRasterisedOnce) {
  // Kept by value so the second lookup is compared with the old numbers. Rasterising again would
  // add a bitmap to the atlas, which would show as a new position or a higher page generation.
  const Glyph first = font_.glyph(U'金');
  const std::uint64_t generation = font_.atlas().page(first.page).generation;
  const Glyph again = font_.glyph(U'金');
  EXPECT_EQ(again.u0, first.u0);
  EXPECT_EQ(again.v0, first.v0);
  EXPECT_EQ(font_.atlas().page(first.page).generation, generation);
}

TEST_F(SystemFont, MissingCodePointShowsABox) {
  // A private-use code point: no font in the system has a glyph for it.
  const Glyph& g = font_.glyph(U'\U000F0001');
  EXPECT_TRUE(g.missing);
  EXPECT_TRUE(g.hasBitmap());
  EXPECT_GT(g.advance, 0);
}

TEST_F(SystemFont, LaysOutAMoneyLabelCentred) {
  TextBox box;
  box.width = 400;
  box.height = 60;
  box.fontSize = 32;
  box.horizontal = HorizontalAlign::Center;
  box.vertical = VerticalAlign::Middle;
  const TextLayout layout = TextLayout::build(font_, "金币:   300", {1, 1, 1, 1}, box);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.quads.size(), 6u);  // the spaces have no quads
  const TextLine& line = layout.lines[0];
  // The two ideographs account for about 64 of the width, so passing 96 needs the colon, spaces
  // and digits to be counted too.
  EXPECT_GT(line.width, 32 * 3);
  EXPECT_NEAR(line.left, (400 - line.width) / 2, 1e-3f);
  for (const GlyphQuad& q : layout.quads) {
    EXPECT_GT(q.x0, 0);
    EXPECT_LT(q.x1, 400);
    EXPECT_GT(q.y0, 0);
    EXPECT_LT(q.y1, 60);
  }
}

TEST_F(SystemFont, LineWidthIncludesPairKerning) {
  // Asking for half the rasterised size makes the scale 0.5, so the expected width is half the sum
  // of advances and kerning. With advances of 20 and 20 and kerning of -2 that is 19; kerning left
  // unscaled would give 18.
  TextBox box{400, 60, static_cast<float>(font_.pixelSize()) / 2};
  const TextLayout layout = TextLayout::build(font_, "AV", {1, 1, 1, 1}, box);
  ASSERT_EQ(layout.lines.size(), 1u);
  const float kern = font_.kerning(U'A', U'V');
  EXPECT_LE(kern, 0);
  EXPECT_NEAR(layout.lines[0].width, (font_.glyph(U'A').advance + font_.glyph(U'V').advance + kern) / 2, 1e-3f);
}

TEST(FontLocator, FindsAFaceWithCjkGlyphs) {
  const std::optional<FontFile> file = FontLocator::query();
  if (!file) GTEST_SKIP() << "fontconfig knows no font with CJK glyphs";
  EXPECT_TRUE(std::filesystem::exists(file->path)) << file->path;
  // A collection file holds several faces, so the index has to be passed along with the path to
  // open the face that was found.
  const Font font(file->path, file->index);
  EXPECT_TRUE(font.hasGlyph(U'金'));
  EXPECT_TRUE(font.hasGlyph(U'A'));
}

TEST(FontLocator, BuildTimeFontIsUsedWhileItExists) {
  const std::optional<FontFile> recorded = FontLocator::builtIn();
  if (!recorded || !std::filesystem::exists(recorded->path)) GTEST_SKIP() << "the build recorded no font";
  const std::optional<FontFile> found = FontLocator::find();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, recorded->path);
}

TEST(FontLocator, AsksFontconfigWhenTheRecordedFontIsGone) {
  LogCapture log;
  const std::optional<FontFile> found = FontLocator::find(FontFile{"/nonexistent/furrow/gone.ttc", 0});
  EXPECT_TRUE(log.contains("/nonexistent/furrow/gone.ttc", LogLevel::Warning));
  const std::optional<FontFile> asked = FontLocator::query();
  // Both lookups must agree on whether a font exists before either is dereferenced. This lets the
  // test run on machines with and without CJK fonts.
  ASSERT_EQ(found.has_value(), asked.has_value());
  if (found) {
    EXPECT_EQ(found->path, asked->path);
  } else {
    EXPECT_TRUE(log.contains("no installed font", LogLevel::Error));
  }
}

TEST(FontLocator, NoCjkFontAnywhereIsReported) {
  // A fontconfig configuration that lists no font directories: a system without fonts.
  const std::filesystem::path config = std::filesystem::temp_directory_path() / "furrow_no_fonts.conf";
  { std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"; }
  const char* previous = std::getenv("FONTCONFIG_FILE");
  // Copied because the pointer from getenv() may no longer be valid once setenv() changes the
  // variable. After that, previous only tells whether the variable was set.
  const std::string saved = previous ? previous : "";
  setenv("FONTCONFIG_FILE", config.c_str(), 1);

  LogCapture log;
  const std::optional<FontFile> found = FontLocator::find(FontFile{"/nonexistent/furrow/gone.ttc", 0});
  // Restored before the checks, so later tests in this process see the real fonts again. A
  // variable that was unset is removed, not set to an empty string, which is a different state.
  if (previous) {
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  } else {
    unsetenv("FONTCONFIG_FILE");
  }
  std::filesystem::remove(config);

  EXPECT_FALSE(found);
  EXPECT_TRUE(log.contains("no installed font has CJK glyphs", LogLevel::Error));
}

// bytes is a std::string because some cases contain zero bytes, where a C string would end early.
// Those cases also pass their length explicitly.
struct BadFontCase {
  const char* name;
  std::string bytes;
  const char* logged;
};

class BadFont : public testing::TestWithParam<BadFontCase> {};

TEST_P(BadFont, LogsAndShowsBoxes) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (std::string("furrow_bad_font_") + GetParam().name + ".ttf");
  { std::ofstream(path, std::ios::binary) << GetParam().bytes; }
  LogCapture log;
  Font font(path.string());
  // The file goes away as soon as the constructor is done, so the glyph and layout calls below
  // must manage without it.
  std::filesystem::remove(path);

  EXPECT_FALSE(font.loaded());
  EXPECT_TRUE(log.contains(GetParam().logged, LogLevel::Error));
  const Glyph& g = font.glyph(U'金');
  EXPECT_TRUE(g.missing);
  EXPECT_TRUE(g.hasBitmap());
  EXPECT_GT(inkedPixels(font, g), 0);
  // Two ideographs and three digits give 5 quads. The space adds none, even though the other
  // characters all show the fallback box.
  EXPECT_EQ(TextLayout::build(font, "金币 300", {1, 1, 1, 1}, TextBox{400, 100}).quads.size(), 5u);
}

// The case name becomes part of both the test name and the temporary file name, so it must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFont,
    testing::Values(BadFontCase{"empty", "", "cannot read"},
                    BadFontCase{"text", "this is not a font file at all", "not a TrueType"},
                    // A valid TrueType signature with a table directory that runs off the end.
                    BadFontCase{"truncated", std::string("\x00\x01\x00\x00\x00\x20\x00\x00\x00\x00\x00\x00", 12),
                                "cannot be read"},
                    BadFontCase{"collection_without_faces",
                                std::string("ttcf\x00\x01\x00\x00\x7f\xff\xff\xff\x00\x00\x00\x00", 16),
                                "cannot be read"}),
    [](const testing::TestParamInfo<BadFontCase>& info) { return std::string(info.param.name); });

TEST(Font, MissingFileLogsThePath) {
  LogCapture log;
  Font font("/nonexistent/furrow/font.ttc", 0);
  EXPECT_FALSE(font.loaded());
  EXPECT_TRUE(log.contains("/nonexistent/furrow/font.ttc", LogLevel::Error));
}

}  // namespace
}  // namespace engine

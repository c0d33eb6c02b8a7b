#pragma once
// A font face rasterised on demand into a glyph atlas at one pixel size; texts at other sizes
// scale the atlas quads (see TextLayout). Use a second Font at a smaller pixel size when small
// text must be crisper than a scaled-down bitmap.
//
// A font that cannot be loaded logs an error and still works: every glyph is then a hollow box
// (as are code points the face lacks), so a missing font is obvious but never fatal. Fonts are
// system files: their parsing is not hardened against hostile data.
//
// Not thread-safe: glyphs are added to the atlas while texts are laid out.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/text/GlyphAtlas.h"

namespace engine {

/// Vertical metrics in atlas pixels; y grows downwards, so descent is negative like the font's.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float lineGap = 0;
  /// Baseline to baseline: ascent - descent + lineGap.
  float lineHeight = 0;
};

/// One rasterised glyph, in atlas pixels.
struct Glyph {
  float advance = 0;
  /// The bitmap's top-left corner relative to the pen on the baseline (y down, so top is
  /// usually negative). The bitmap includes a one-pixel transparent margin so that linear
  /// filtering fades the edge instead of cutting it.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  /// Atlas page and normalised texture coordinates of the bitmap; meaningless when width is 0.
  int page = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  /// The face has no glyph for the code point and the placeholder box stands in.
  bool missing = false;
  /// The face's own number for the glyph (0: none), which kerning looks pairs up by.
  int index = 0;

  bool hasBitmap() const { return width > 0 && height > 0; }
};

struct FontOptions {
  /// The em size glyphs are rasterised at.
  int pixelSize = 48;
  /// Width and height of each atlas page.
  int pageSize = 1024;
};

class Font {
 public:
  /// Loads face `index` of a TTF, OTF or TTC file; on failure logs why and shows boxes.
  explicit Font(const std::string& path, int index = 0, FontOptions options = {});
  /// The system's CJK-capable font (see FontLocator), or boxes when there is none.
  static Font system(FontOptions options = {});
  /// No face at all: every visible character is a box. For tests and as the last resort.
  static Font placeholder(FontOptions options = {});

  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;
  ~Font();

  bool loaded() const;
  const std::string& path() const { return path_; }
  int pixelSize() const { return options_.pixelSize; }
  const FontMetrics& metrics() const { return metrics_; }

  /// The glyph for a code point, rasterised into the atlas the first time it is asked for.
  /// Whitespace and control characters have an advance (possibly 0) and no bitmap.
  const Glyph& glyph(char32_t cp);
  bool hasGlyph(char32_t cp) const;
  /// The pair adjustment between two code points, in atlas pixels (usually 0 or negative).
  float kerning(char32_t left, char32_t right) const;
  /// The same for glyphs already looked up, which saves finding them again.
  float kerning(const Glyph& left, const Glyph& right) const;

  const GlyphAtlas& atlas() const { return atlas_; }
  GlyphAtlas& atlas() { return atlas_; }

 private:
  struct Face;

  explicit Font(FontOptions options);
  void useBoxMetrics();
  Glyph rasterise(char32_t cp);
  Glyph box();
  Glyph place(Glyph glyph, int width, int height, const std::uint8_t* pixels);

  FontOptions options_;
  std::string path_;
  std::unique_ptr<Face> face_;
  FontMetrics metrics_;
  GlyphAtlas atlas_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::optional<Glyph> box_;
};

}  // namespace engine

/*
 * Turns code points into glyphs with metrics and a place in a texture atlas, drawing each on first
 * request and caching the result. A font file is read and checked once at construction; if any
 * step fails, the font stays usable with made-up metrics and hollow boxes for characters. Drawn
 * glyphs and the shared box both go through place(), which copies their pixels into the atlas and
 * works out texture coordinates.
 */
#include "engine/text/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/CharClass.h"
#include "engine/text/FontLocator.h"

// Private to this file, so another module that links its own copy of stb_truetype cannot clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {
namespace {

std::vector<unsigned char> readFile(const std::string& path) {
  // A file that cannot be opened gives an empty vector, which the caller treats the same as an
  // empty file.
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t readU32(const std::vector<unsigned char>& d, std::size_t at) {
  // Font files store numbers with the highest byte first. The caller must make sure that at + 3
  // lies inside the data.
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

/// stb_truetype trusts the offsets in a file; checking that the header and every table lie
/// inside the data turns a truncated or foreign file into an error instead of a wild read.
bool headerInBounds(const std::vector<unsigned char>& d, int index) {
  const std::size_t size = d.size();
  // Both a collection header and a plain font header take 12 bytes. The subtractions of 12 below
  // rely on this check, as unsigned values would wrap.
  if (size < 12) return false;
  std::size_t offset = 0;
  if (readU32(d, 0) == 0x74746366) {  // "ttcf"
    const std::size_t faces = readU32(d, 8);
    // Dividing the space left, instead of multiplying the count from the file, cannot overflow:
    // 100 bytes leave room for (100 - 12) / 4 = 22 face offsets.
    if (index < 0 || faces > (size - 12) / 4 || static_cast<std::size_t>(index) >= faces) return false;
    offset = readU32(d, 12 + 4 * static_cast<std::size_t>(index));
    if (offset > size - 12) return false;
  }
  const std::size_t tables = (std::size_t{d[offset + 4]} << 8) | d[offset + 5];
  if (tables > (size - offset - 12) / 16) return false;
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t entry = offset + 12 + 16 * t;
    const std::uint64_t begin = readU32(d, entry + 8);
    const std::uint64_t length = readU32(d, entry + 12);
    // Both values have 32 bits, so their 64-bit sum cannot wrap past the size check.
    if (begin + length > size) return false;
  }
  return true;
}

}  // namespace

// The font info keeps a pointer into data, so the bytes must stay unchanged for as long as the
// face is used. The face lives on the heap, so moving a Font does not move it.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1;
};

Font::Font(FontOptions options) : options_(options), atlas_(options.pageSize) {
  // Half a page is the upper limit: a 512 page allows at most 256 pixels. The inner max keeps that
  // limit from dropping below 4, since std::clamp needs ordered bounds.
  options_.pixelSize = std::clamp(options_.pixelSize, 4, std::max(4, options_.pageSize / 2));
  useBoxMetrics();
}

// The delegated constructor has already set box metrics, so each early return below leaves a
// working font that draws boxes.
Font::Font(const std::string& path, int index, FontOptions options) : Font(options) {
  path_ = path;
  auto face = std::make_unique<Face>();
  face->data = readFile(path);
  if (face->data.empty()) {
    logError("font: cannot read {}; text will show as boxes", path);
    return;
  }
  const int faces = face->data.size() >= 12 ? stbtt_GetNumberOfFonts(face->data.data()) : 0;
  if (faces <= 0) {
    logError("font: {} is not a TrueType or OpenType font; text will show as boxes", path);
    return;
  }
  if (index < 0 || index >= faces) {
    logError("font: {} has {} face(s), there is no face {}; using face 0", path, faces, index);
    index = 0;
  }
  // The bounds check has to come first, because stb_truetype follows the table offsets without
  // checking them.
  const int offset = headerInBounds(face->data, index) ? stbtt_GetFontOffsetForIndex(face->data.data(), index) : -1;
  if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
    logError("font: face {} of {} cannot be read; text will show as boxes", index, path);
    return;
  }
  face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(options_.pixelSize));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
  metrics_.ascent = static_cast<float>(ascent) * face->scale;
  metrics_.descent = static_cast<float>(descent) * face->scale;
  metrics_.lineGap = static_cast<float>(lineGap) * face->scale;
  // Descent is negative below the baseline, hence the subtraction: ascent 26, descent -6 and gap 2
  // give 34.
  metrics_.lineHeight = metrics_.ascent - metrics_.descent + metrics_.lineGap;
  // Set last, so loaded() is true only after every step has succeeded.
  face_ = std::move(face);
}

Font Font::system(FontOptions options) {
  if (std::optional<FontFile> file = FontLocator::find()) return Font(file->path, file->index, options);
  return placeholder(options);
}

Font Font::placeholder(FontOptions options) { return Font(options); }

// Defaulted here rather than in the header because Face is a complete type only in this file.
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

bool Font::loaded() const { return face_ != nullptr; }

const Glyph& Font::glyph(char32_t cp) {
  auto found = glyphs_.find(cp);
  if (found != glyphs_.end()) return found->second;
  // Whatever rasterise() returns is cached, including a glyph that found no room in the atlas, so
  // later lookups do not try again.
  return glyphs_.emplace(cp, rasterise(cp)).first->second;
}

bool Font::hasGlyph(char32_t cp) const { return face_ && stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)) != 0; }

float Font::kerning(char32_t left, char32_t right) const {
  if (!face_) return 0;
  Glyph a, b;
  a.index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(left));
  b.index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(right));
  return kerning(a, b);
}

float Font::kerning(const Glyph& left, const Glyph& right) const {
  // Index 0 is the font's missing glyph, which has no meaningful kerning pairs.
  if (!face_ || left.index == 0 || right.index == 0) return 0;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, left.index, right.index)) * face_->scale;
}

void Font::useBoxMetrics() {
  const auto em = static_cast<float>(options_.pixelSize);
  // Ascent and descent are rounded apart to keep the baseline on whole pixels: an em of 20 gives
  // 16 and -4, a line height of 20.
  metrics_.ascent = std::round(0.8f * em);
  metrics_.descent = -std::round(0.2f * em);
  metrics_.lineGap = 0;
  metrics_.lineHeight = metrics_.ascent - metrics_.descent;
}

Glyph Font::rasterise(char32_t cp) {
  const auto em = static_cast<float>(options_.pixelSize);
  Glyph g;
  if (CharClass::isInvisible(cp)) {
    // A tab draws nothing but is as wide as four spaces. The nested lookup ends there, since a
    // space is not in the invisible class.
    if (cp == U'\t') g.advance = 4 * glyph(U' ').advance;
    return g;
  }
  const int index = face_ ? stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)) : 0;
  g.index = index;
  if (CharClass::isBlank(cp)) {
    if (index != 0) {
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &bearing);
      g.advance = static_cast<float>(advance) * face_->scale;
    } else {
      // Without a glyph in the font, the ideographic space takes a full em and other blanks a
      // quarter: 20 and 5 pixels at size 20.
      g.advance = cp == 0x3000 ? em : std::round(0.25f * em);
    }
    return g;
  }
  if (index == 0) return box();

  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * face_->scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face_->info, index, face_->scale, face_->scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0;
  const int h = y1 - y0;
  // A glyph without ink keeps its advance but takes no atlas space.
  if (w <= 0 || h <= 0) return g;

  // Leaves an empty one-pixel border on each side, so filtered sampling at the edge does not pick
  // up a neighbour. For w = 10 the stride is 12, and drawing starts at offset 13, which is row 1,
  // column 1.
  const int stride = w + 2;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * (h + 2), 0);
  stbtt_MakeGlyphBitmap(&face_->info, pixels.data() + stride + 1, w, h, stride, face_->scale, face_->scale, index);
  // Moves the origin out by the border, so the ink itself stays where the font puts it.
  g.left = x0 - 1;
  g.top = y0 - 1;
  return place(g, stride, h + 2, pixels.data());
}

Glyph Font::box() {
  // All missing characters share one box and thus one atlas place.
  if (box_) return *box_;
  const auto em = static_cast<float>(options_.pixelSize);
  // At size 20 the box is 10 by 14 with a stroke of 1. The minimum of 3 keeps a hollow middle even
  // at size 4, where the stroke is also 1.
  const int w = std::max(3, static_cast<int>(std::round(0.5f * em)));
  const int h = std::max(3, static_cast<int>(std::round(0.7f * em)));
  const int stroke = std::max(1, static_cast<int>(std::round(em / 16)));
  const int stride = w + 2;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * (h + 2), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool edge = x < stroke || y < stroke || x >= w - stroke || y >= h - stroke;
      if (edge) pixels[static_cast<std::size_t>(y + 1) * stride + x + 1] = 255;
    }
  }
  Glyph g;
  g.advance = std::round(0.6f * em);
  g.left = static_cast<int>(std::round(0.05f * em)) - 1;
  // Rows count downwards from the baseline, so the box stands on it: with h = 14 the ink covers
  // rows -14 to -1 and the border begins at -15.
  g.top = -h - 1;
  g.missing = true;
  box_ = place(g, stride, h + 2, pixels.data());
  return *box_;
}

Glyph Font::place(Glyph g, int width, int height, const std::uint8_t* pixels) {
  const std::optional<AtlasPlace> spot = atlas_.add(width, height, pixels, width);
  // With no spot in the atlas, the glyph goes back with its advance and offsets but without a page
  // or texture coordinates.
  if (!spot) return g;
  const auto size = static_cast<float>(atlas_.pageSize());
  g.width = width;
  g.height = height;
  g.page = spot->page;
  // Coordinates are fractions of the page: x = 64 and width 12 on a 512 page give u0 = 0.125 and
  // u1 = 76 / 512. The border is included.
  g.u0 = static_cast<float>(spot->rect.x) / size;
  g.v0 = static_cast<float>(spot->rect.y) / size;
  g.u1 = static_cast<float>(spot->rect.x + width) / size;
  g.v1 = static_cast<float>(spot->rect.y + height) / size;
  return g;
}

}  // namespace engine

/*
 * Turns coloured runs into positioned glyph quads inside a box. itemise() flattens the runs into
 * one list of characters with glyph and kerning, breakLines() cuts that list into index ranges,
 * and build() drops lines that do not fit, aligns the rest and emits their quads. Widths are
 * summed by advance() while breaking and measuring, and the pen loop in build() repeats the same
 * sum, so the two must change together. Looking up glyphs can add to the font's atlas, which is
 * why the font is not const.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/CharClass.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Measurements summed in a different order can differ in the last bits; a line that fits
// exactly must not wrap because of that.
constexpr float kSlack = 1e-3f;

struct Item {
  char32_t cp = 0;
  glm::vec4 color{};
  Glyph glyph;
  /// Pair adjustment with the previous character, already scaled; applies only within a line.
  float kern = 0;
};

// Half-open index range into the item list; the newline that ends a line lies outside it.
struct Range {
  std::size_t begin = 0;
  std::size_t end = 0;
};

std::vector<Item> itemise(Font& font, std::span<const TextRun> runs, float scale) {
  std::vector<Item> items;
  for (const TextRun& run : runs) {
    std::size_t pos = 0;
    while (pos < run.text.size()) {
      char32_t cp = Utf8::next(run.text, pos);
      if (cp == U'\r') {
        // Within a run "\r\n" counts as one break: the '\r' is skipped and the '\n' follows. A
        // lone '\r' becomes a newline itself.
        if (pos < run.text.size() && run.text[pos] == '\n') continue;
        cp = U'\n';
      }
      Item item{cp, run.color, font.glyph(cp)};
      // Ideographs sit on a fixed em grid and CJK fonts do not pair-kern them, so the lookup
      // is spared where it would only ever find nothing.
      const char32_t previous = items.empty() ? U'\n' : items.back().cp;
      if (previous != U'\n' && !CharClass::isCjk(previous) && !CharClass::isCjk(cp))
        item.kern = font.kerning(items.back().glyph, item.glyph) * scale;
      items.push_back(item);
    }
  }
  return items;
}

// The first character of a line ignores its kerning, since its neighbour sits on the line above.
float advance(const std::vector<Item>& items, std::size_t i, std::size_t lineBegin, float scale) {
  return items[i].glyph.advance * scale + (i > lineBegin ? items[i].kern : 0.0f);
}

// Greedy breaking: a line takes characters until one overflows, then ends at the last allowed
// break. Empty text gives no lines, while text ending in a newline gives a final empty one.
std::vector<Range> breakLines(const std::vector<Item>& items, const TextBox& box, float scale) {
  std::vector<Range> lines;
  if (items.empty()) return lines;
  std::size_t begin = 0;
  float x = 0;
  // Where the next line would start if this one broke now; not past `begin` means nowhere yet.
  std::size_t breakAt = 0;
  std::size_t i = 0;
  while (i < items.size()) {
    const char32_t cp = items[i].cp;
    if (cp == U'\n') {
      lines.push_back({begin, i});
      begin = ++i;
      x = 0;
      continue;
    }
    const float a = advance(items, i, begin, scale);
    if (box.wrap) {
      // Spaces never overflow a line: they may run past the box edge and are trimmed later, so a
      // word that just fits is not pushed down by the space after it.
      if (CharClass::isSpace(cp)) {
        breakAt = i + 1;
        x += a;
        ++i;
        continue;
      }
      if (i > begin && !CharClass::isSpace(items[i - 1].cp) && CharClass::canBreakBetween(items[i - 1].cp, cp))
        breakAt = i;
      // Requiring i > begin leaves at least one character on a line, so the loop advances even
      // when the box is narrower than a glyph.
      if (i > begin && x + a > box.width + kSlack) {
        // Without a break opportunity the word is cut at i. Otherwise i steps back: with glyphs 10
        // wide, a box of 50 and no break allowed between letters, "ab cdefg" overflows at 'e'
        // (index 5) and the new line starts at 'c' (index 3).
        const std::size_t next = breakAt > begin ? breakAt : i;
        lines.push_back({begin, next});
        // Measure the new line afresh from its first character: kerning across the break no
        // longer applies.
        begin = i = next;
        x = 0;
        continue;
      }
    }
    x += a;
    ++i;
  }
  lines.push_back({begin, items.size()});
  return lines;
}

// Trailing blanks count towards neither width nor quads, so centred and right-aligned lines are
// placed by their last visible character.
std::size_t trimmedEnd(const std::vector<Item>& items, const Range& line) {
  std::size_t end = line.end;
  while (end > line.begin && (CharClass::isBlank(items[end - 1].cp) || items[end - 1].cp == U'\t')) --end;
  return end;
}

float alignedLeft(HorizontalAlign align, float boxWidth, float lineWidth) {
  switch (align) {
    case HorizontalAlign::Left: return 0;
    // A line wider than the box gets a negative left and overhangs both sides equally: 100 in a
    // box of 80 starts at -10.
    case HorizontalAlign::Center: return (boxWidth - lineWidth) * 0.5f;
    case HorizontalAlign::Right: return boxWidth - lineWidth;
  }
  return 0;
}

}  // namespace

TextLayout TextLayout::build(Font& font, std::span<const TextRun> runs, const TextBox& box) {
  TextLayout layout;
  // Atlas pixels to layout units: size 24 on a font rasterised at 48 gives 0.5. A negative size
  // counts as 0.
  const float scale = std::max(box.fontSize, 0.0f) / static_cast<float>(font.pixelSize());
  const std::vector<Item> items = itemise(font, runs, scale);
  std::vector<Range> lines = breakLines(items, box, scale);

  const FontMetrics& m = font.metrics();
  const float ascent = m.ascent * scale;
  const float extent = (m.ascent - m.descent) * scale;
  const float pitch = m.lineHeight * scale * std::max(box.lineSpacing, 0.0f);
  // Pitch applies between baselines only, so the last line adds no gap below it: with extent 50
  // and pitch 60, three lines take 170.
  auto blockHeight = [&](std::size_t count) { return count == 0 ? 0.0f : static_cast<float>(count - 1) * pitch + extent; };

  if (box.truncate) {
    // Whole lines are dropped from the bottom, down to none if even one is too tall. This precedes
    // the height below, so vertical alignment uses just the lines kept.
    std::size_t fit = lines.size();
    while (fit > 0 && blockHeight(fit) > box.height + kSlack) --fit;
    layout.truncated = fit < lines.size();
    lines.resize(fit);
  }
  layout.height = blockHeight(lines.size());
  float top = 0;
  if (box.vertical == VerticalAlign::Middle) top = (box.height - layout.height) * 0.5f;
  if (box.vertical == VerticalAlign::Bottom) top = box.height - layout.height;

  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Range& range = lines[l];
    const std::size_t end = trimmedEnd(items, range);
    float width = 0;
    for (std::size_t i = range.begin; i < end; ++i) width += advance(items, i, range.begin, scale);

    TextLine line;
    line.width = width;
    line.left = alignedLeft(box.horizontal, box.width, width);
    line.baseline = top + ascent + static_cast<float>(l) * pitch;
    // With quadCount this marks the line's slice of layout.quads; characters without a bitmap add
    // no quad, so it can be shorter than the text.
    line.firstQuad = static_cast<int>(layout.quads.size());
    float pen = line.left;
    for (std::size_t i = range.begin; i < end; ++i) {
      const Item& item = items[i];
      if (i > range.begin) pen += item.kern;
      const Glyph& g = item.glyph;
      if (g.hasBitmap()) {
        GlyphQuad q;
        q.x0 = pen + static_cast<float>(g.left) * scale;
        q.y0 = line.baseline + static_cast<float>(g.top) * scale;
        q.x1 = q.x0 + static_cast<float>(g.width) * scale;
        q.y1 = q.y0 + static_cast<float>(g.height) * scale;
        q.u0 = g.u0;
        q.v0 = g.v0;
        q.u1 = g.u1;
        q.v1 = g.v1;
        q.page = g.page;
        q.color = item.color;
        layout.quads.push_back(q);
      }
      // Moves on for characters without a bitmap as well, which is how spaces take up room.
      pen += g.advance * scale;
    }
    line.quadCount = static_cast<int>(layout.quads.size()) - line.firstQuad;
    layout.width = std::max(layout.width, width);
    layout.lines.push_back(line);
  }
  return layout;
}

TextLayout TextLayout::build(Font& font, std::string_view text, const glm::vec4& color, const TextBox& box,
                             bool rich) {
  // Kept in a local because build() receives a span, which does not own the runs.
  const std::vector<TextRun> runs = rich ? RichText::parse(text, color) : RichText::plain(text, color);
  return build(font, runs, box);
}

}  // namespace engine

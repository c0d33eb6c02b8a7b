#pragma once
// Lays a rich text out in a rectangle as glyph quads, in the rectangle's own pixel space: origin
// at its top-left corner, x right, y down. The UI turns each quad into two triangles textured
// with the quad's atlas page; it offsets and scales them into the canvas as it places the
// rectangle. For the crispest result lay out in screen pixels (rectangle and font size already
// multiplied by the canvas scale) with a Font whose pixel size is near the size shown.
//
// Lines break at "\n" and, when wrapping, at spaces (which hang past the right edge and do not
// count for alignment) and between CJK characters, never before closing punctuation such as
// "，" or after opening brackets. A word longer than a whole line is broken where it overflows.

#include <span>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/text/RichText.h"

namespace engine {

class Font;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextBox {
  float width = 0;
  float height = 0;
  /// The em size in pixels; the atlas quads scale from the font's pixel size to this.
  float fontSize = 32;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  /// Break lines to the width; otherwise they run past the edges (horizontal overflow).
  bool wrap = true;
  /// Leave out lines that do not fit the height entirely; otherwise they overflow it.
  bool truncate = false;
  /// Multiplies the font's baseline-to-baseline distance.
  float lineSpacing = 1;
};

struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  /// Normalised coordinates in the atlas page; v grows downwards like y.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int page = 0;
  glm::vec4 color{1, 1, 1, 1};
};

struct TextLine {
  float left = 0;
  float baseline = 0;
  /// Without the spaces at its end.
  float width = 0;
  int firstQuad = 0;
  int quadCount = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  /// The widest line and the height of all lines shown, from the first ascent to the last
  /// descent: the size a fitting rectangle would need.
  float width = 0;
  float height = 0;
  /// Some lines were left out because they did not fit the height.
  bool truncated = false;

  /// Rasterises any glyphs the font has not yet met, so the atlas may change.
  static TextLayout build(Font& font, std::span<const TextRun> runs, const TextBox& box);
  /// Parses `text` as rich text (or takes it as it stands) in colour `color`, then lays it out.
  static TextLayout build(Font& font, std::string_view text, const glm::vec4& color, const TextBox& box,
                          bool rich = true);
};

}  // namespace engine

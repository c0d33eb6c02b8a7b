#pragma once
// A text drawn in its element's rectangle: `<color=…>` rich text, CJK glyphs, alignment within
// the rectangle, wrapping at its width. A panel's label is usually a child object with a Text on
// it, so the panel's first child carries its text.
//
// Sizes are in the canvas's reference units, like the rectangle. The layout is cached and made
// again only when the string, the rectangle or a setting changes.

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace engine {

class Font;

class Text : public Graphic {
 public:
  std::string text;
  /// The em size in reference units.
  float fontSize = 32;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  /// Breaks lines at the rectangle's width; otherwise lines run past its sides.
  bool wrap = true;
  /// Reads `<color=…>` tags; off shows them as typed.
  bool rich = true;
  float lineSpacing = 1;

  /// The layout for the rectangle it has now, with the UiSystem's font; empty without a UiSystem
  /// or outside a canvas.
  const TextLayout& layout();
  /// The size the whole text needs at its width (the widest line and the height of all lines).
  glm::vec2 preferredSize();

  /// The layout for a given rectangle and font, in the rectangle's own units (origin top left).
  /// `fontVersion` tells a replaced font from its successor at the same address.
  const TextLayout& layout(Font& font, const Rect& rect, std::uint64_t fontVersion = 0);
  void paint(UiPainter& painter, const RectGeometry& geometry) override;
  void describe(Fields& f) override;

 private:
  struct Key {
    std::string text;
    glm::vec4 colour{0};
    float width = -1, height = -1, fontSize = 0, lineSpacing = 0;
    HorizontalAlign horizontal{};
    VerticalAlign vertical{};
    bool wrap = false, rich = false;
    const Font* font = nullptr;
    std::uint64_t fontVersion = 0;
    bool operator==(const Key&) const = default;
  };

  Key key_;
  TextLayout layout_;
};

}  // namespace engine

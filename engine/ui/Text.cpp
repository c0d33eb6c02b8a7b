/*
 * Lays a string out into glyph quads and paints them through the element's geometry. Measuring and
 * painting share one cached layout, stored with the key of inputs it was built from. The returned
 * reference points at that cache, so a later call with other inputs changes what it refers to.
 */
#include "engine/ui/Text.h"

#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"
#include "engine/text/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const TextLayout& Text::layout(Font& font, const Rect& rect, std::uint64_t fontVersion) {
  // Colours are baked into the glyph quads (tags carry their own), so the colour is part of the key.
  Key key{text, drawColour(), rect.width, rect.height, fontSize, lineSpacing, horizontal, vertical, wrap, rich, &font, fontVersion};
  // A fresh key holds a null font, which no real call can match, so the first call builds.
  if (key == key_) return layout_;
  TextBox box;
  box.width = std::max(rect.width, 0.f);
  box.height = std::max(rect.height, 0.f);
  // The comparison also turns a NaN size into 0.
  box.fontSize = fontSize > 0 ? fontSize : 0;
  box.horizontal = horizontal;
  box.vertical = vertical;
  box.wrap = wrap;
  box.lineSpacing = lineSpacing;
  layout_ = TextLayout::build(font, text, key.colour, box, rich);
  // Moved only after the build, which still reads key.colour; if the build throws, the old key and
  // layout stay paired.
  key_ = std::move(key);
  return layout_;
}

const TextLayout& Text::layout() {
  // Static, so the reference returned without a UiSystem stays valid.
  static const TextLayout kEmpty;
  UiSystem* ui = world().subsystem<UiSystem>();
  RectTransform* rt = getComponent<RectTransform>();
  if (!ui) return kEmpty;
  const Rect rect = rt ? rt->rect() : RectTransform::geometryOf(object()).rect;
  return layout(ui->font(), rect, ui->fontVersion());
}

glm::vec2 Text::preferredSize() {
  const TextLayout& l = layout();
  return {l.width, l.height};
}

void Text::paint(UiPainter& painter, const RectGeometry& geometry) {
  Font* font = painter.font();
  if (!font || text.empty()) return;
  const TextLayout& l = layout(*font, geometry.rect, painter.fontVersion());
  // Glyph quads count from the rectangle's top left corner. With that corner at (-50, -20), a
  // glyph at (10, 5) starts at (-40, -15) in the element's units.
  const glm::vec2 origin = geometry.rect.min();
  for (const GlyphQuad& g : l.quads) {
    const glm::vec2 a = origin + glm::vec2{g.x0, g.y0}, b = origin + glm::vec2{g.x1, g.y1};
    // Each corner is mapped by itself, so glyphs turn with a rotated element.
    painter.quad({geometry.toScreenPoint(a), geometry.toScreenPoint({b.x, a.y}), geometry.toScreenPoint(b),
                  geometry.toScreenPoint({a.x, b.y})},
                 {glm::vec2{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}}, g.color, painter.atlasPage(g.page));
  }
}

void Text::describe(Fields& f) {
  Graphic::describe(f);
  f("text", text);
  f("fontSize", fontSize);
  f("horizontal", horizontal);
  f("vertical", vertical);
  f("wrap", wrap);
  f("rich", rich);
  f("lineSpacing", lineSpacing);
}

}  // namespace engine

/*
 * Gathers quads into one vertex list, split into batches that submit() replays in order. setClip()
 * sets state that later quads pick up, so it must come before the quads it should clip. Submitting
 * clears nothing.
 */
#include "engine/ui/UiPainter.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {

void UiPainter::quad(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uv,
                     const glm::vec4& colour, const Texture* texture) {
  // Written as a negation so that a NaN alpha is dropped too.
  if (!(colour.w > 0)) return;
  for (const glm::vec2& c : corners) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
  }
  if (scissor_ && (scissor_->width <= 0 || scissor_->height <= 0)) return;
  // Only the last batch may grow: quads with textures A, B, A make three batches, since merging
  // the two A runs would change what overlaps what.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().scissor != scissor_) {
    batches_.push_back({texture, vertices_.size(), 0, scissor_});
  }
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uv[i], colour});
  batches_.back().count += 4;
}

void UiPainter::setClip(const std::optional<Rect>& clip) {
  if (!clip) {
    scissor_.reset();
    return;
  }
  const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  // Rounds the far edge, not the width: x 10.4 and width 5.2 end at 15.6, giving pixels 10 to 16.
  // A negative extent becomes 0, and quad() then drops everything.
  const int x1 = static_cast<int>(std::ceil(clip->x + clip->width)), y1 = static_cast<int>(std::ceil(clip->y + clip->height));
  scissor_ = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

const Texture* UiPainter::texture(const Picture& picture) {
  // A picture's own texture wins over its name, and needs no UiSystem.
  if (picture.texture) return picture.texture.get();
  if (picture.name.empty() || !ui_) return nullptr;
  return ui_->texture(picture.name).get();
}

Font* UiPainter::font() { return ui_ ? &ui_->font() : nullptr; }

std::uint64_t UiPainter::fontVersion() const { return ui_ ? ui_->fontVersion() : 0; }

const Texture* UiPainter::atlasPage(int page) { return ui_ ? ui_->atlasTexture(page) : nullptr; }

void UiPainter::submit(Renderer& renderer) const {
  for (const Batch& b : batches_) {
    // Batches hold offsets rather than pointers because the vertex list may move as it grows.
    renderer.drawQuads(std::span<const QuadVertex>(vertices_).subspan(b.first, b.count), b.texture, b.scissor);
  }
}

}  // namespace engine

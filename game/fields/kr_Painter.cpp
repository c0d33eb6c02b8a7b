/*
 * Copies the material's texture at start-up, writes colour blocks into the live one on request,
 * and writes the copy back when disabled. Painting relies on onStart having found a texture;
 * without one, the later calls return early.
 */
#include "game/fields/kr_Painter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialSettings.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

/// floor toward zero of size x coordinate, or nothing when it is no usable pixel number.
std::optional<int> pixelOf(int size, float coordinate) {
  const float v = static_cast<float>(size) * coordinate;
  // Converting a float outside int's range is undefined, so the value is tested first. Stopping at
  // half the range leaves room for the caller to subtract width.
  if (!std::isfinite(v) || std::fabs(v) > static_cast<float>(std::numeric_limits<int>::max() / 2)) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

void kr_Painter::onStart() {
  engine::MeshRenderer* renderer = getComponent<engine::MeshRenderer>();
  texture = renderer ? renderer->material().texture : nullptr;
  if (!texture || texture->empty()) {
    texture = nullptr;
    engine::logWarning("{}: kr_Painter has no texture to paint", object().path());
    return;
  }
  // The round trip through PNG yields a separate texture, so painting the live one leaves the
  // backup's pixels alone.
  std::optional<engine::Texture> backup = engine::Texture::decodePng(texture->encodePng());
  if (backup) backupTexure = std::make_shared<engine::Texture>(std::move(*backup));
}

void kr_Painter::ChangePixelColor(glm::vec2 pixelUV, int width, const std::vector<engine::Color>& col) {
  engine::Texture* t = texture.get();
  // Dividing avoids an overflow in width * width: for width 3, 8 colours give 8 / 3 = 2 and are
  // refused, 9 give 3 and pass.
  if (!t || width <= 0 || col.size() / static_cast<std::size_t>(width) < static_cast<std::size_t>(width)) return;
  const std::optional<int> px = pixelOf(t->width(), pixelUV.x), py = pixelOf(t->height(), pixelUV.y);
  if (!px || !py) return;
  const int x = *px, y = *py;
  const std::pair<int, int> corners[] = {{x, y}, {x, y - width}, {x - width, y}, {x - width, y - width}};
  for (auto [bx, by] : corners) {
    // On a texture 64 pixels wide with width 4, the largest bx accepted is 60.
    if (bx < 0 || by < 0 || bx > t->width() - width || by > t->height() - width) continue;
    for (int row = 0; row < width; ++row) {
      for (int column = 0; column < width; ++column) {
        t->setPixel(bx + column, by + row, engine::toVec4(col[static_cast<std::size_t>(row * width + column)]));
      }
    }
  }
  t->apply();
}

void kr_Painter::onDisable() {
  engine::Texture* t = texture.get();
  const engine::Texture* backup = backupTexure.get();
  if (!t || !backup || backup->width() != t->width() || backup->height() != t->height()) return;
  t->setPixels(0, 0, t->width(), t->height(), backup->bytes());
  t->apply();
}

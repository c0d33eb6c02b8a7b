#include "engine/ui/CameraImage.h"

#include "engine/reflect/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiPainter.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec2 CameraImage::targetSize(glm::vec2 screenSize) const {
  const float scale = std::isfinite(resolution) ? std::clamp(resolution, 0.05f, 4.f) : 1.f;
  const auto side = [&](float pixels) {
    const float wanted = std::isfinite(pixels) ? std::round(pixels * scale) : 1.f;
    return static_cast<int>(std::clamp(wanted, 1.f, static_cast<float>(Texture::kMaxSize)));
  };
  return {side(screenSize.x), side(screenSize.y)};
}

void CameraImage::paint(UiPainter& painter, const RectGeometry& geometry) {
  Camera* c = camera.get();
  if (!c) return;
  // The picture as this frame's view drew it; a new size is the camera's from the next frame on,
  // so no view is ever drawn at one size and shown at another.
  const std::shared_ptr<Texture> picture = c->targetTexture();
  const std::array<glm::vec2, 4> corners = geometry.screenQuad();
  const glm::ivec2 size = targetSize({glm::distance(corners[0], corners[1]), glm::distance(corners[0], corners[3])});
  c->targetWidth = size.x;
  c->targetHeight = size.y;
  if (!picture) return;
  painter.quad(corners, {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}, drawColour(), picture.get());
}

void CameraImage::describe(Fields& f) {
  Graphic::describe(f);
  f("camera", camera);
  f("resolution", resolution);
}

}  // namespace engine

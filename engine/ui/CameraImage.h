#pragma once
// Shows the picture a camera renders into its texture (a mini-map, see Camera::targetWidth),
// stretched over the element's rectangle and tinted with its colour.
//
// It keeps the camera's texture at the element's size on screen times `resolution`, in whole
// pixels, so the picture stays sharp when the element grows and costs no more pixels than it
// shows when it shrinks: the size it sets is the camera's from the next frame on. Without a
// camera, or before its camera has a texture, it draws nothing.

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Camera;

class CameraImage : public Graphic {
 public:
  Ref<Camera> camera;
  /// Texture pixels per screen pixel, 0.05 to 4: below 1 a cheaper, softer picture.
  float resolution = 1;

  /// The texture size for an element of `screenSize` pixels: at least 1 a side, at most the
  /// largest texture.
  glm::ivec2 targetSize(glm::vec2 screenSize) const;

  void paint(UiPainter& painter, const RectGeometry& geometry) override;
  void describe(Fields& f) override;
};

}  // namespace engine

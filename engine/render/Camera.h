#pragma once
// A perspective camera looking along its object's forward (+Z). One camera draws the frame: the
// main one, which is the enabled camera on an active object tagged "MainCamera", or, when no such
// camera exists, any enabled camera on an active object. Among several candidates the highest
// depth wins, and at equal depth the one created first.
//
// A camera with a target size renders into a texture of its own instead (a mini-map, a rear
// mirror): before the screen, whatever its depth or tag, and never as the main camera. A
// CameraImage shows the picture in the UI. It renders every `renderInterval` frames, and at once
// after its texture is made or resized; between renders the texture keeps its last picture, so
// a picture that changes slowly (a map seen from high above) costs a fraction of a view a frame.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture;
class World;

class Camera : public Component {
 public:
  static constexpr const char* kMainTag = "MainCamera";

  // Settings, configured by scene content.
  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClip = 0.3f;
  /// Nothing farther than this along the view is drawn.
  float farClip = 1000;
  /// The background where no sky is drawn.
  Color clearColour{0.19f, 0.3f, 0.47f, 1};
  /// Draws the scene's sky (see RenderSettings) behind everything; off, or without a sky, the
  /// frame is cleared to clearColour.
  bool useSky = true;
  float depth = 0;
  /// The size in pixels of the texture it renders into; while either is 0 (or less) it renders
  /// to the screen. Sizes above Texture::kMaxSize are clamped to it.
  int targetWidth = 0;
  int targetHeight = 0;
  /// Frames from one render into the texture to the next (1: every frame; less counts as 1).
  int renderInterval = 1;

  bool rendersToTexture() const { return targetWidth > 0 && targetHeight > 0; }
  /// The texture it renders into, at the target size now (the same texture, resized, whenever
  /// that changes); null while it renders to the screen.
  std::shared_ptr<Texture> targetTexture();
  /// For the render system, once a frame: true when a texture camera is to render this frame.
  bool renderDue();
  /// Width over height of its picture: the texture's for a texture camera, else `screenAspect`.
  float aspect(float screenAspect) const;
  /// Where a world point appears in its picture (see CameraView::worldToViewport), a texture
  /// camera's in its texture's proportions, a screen camera's in `screenAspect`.
  std::optional<glm::vec3> worldToViewport(const glm::vec3& point, float screenAspect) const;

  /// The view from the object's world position and rotation.
  CameraView view() const;
  /// The ray through a pixel of a width x height screen (origin top left, as pointer events).
  CameraView::Ray screenRay(float x, float y, int width, int height) const;
  /// The pixel where a world point appears and its distance along the view; nothing behind.
  std::optional<glm::vec3> worldToScreen(const glm::vec3& point, int width, int height) const;

  static Camera* main(const World& world);
  /// The main camera among these enabled cameras on active objects, given in creation order.
  static Camera* mainOf(const std::vector<Camera*>& cameras);

  void describe(Fields& f) override;

 private:
  /// The target size with each side clamped to what a texture may have.
  glm::ivec2 targetSize() const;

  std::shared_ptr<Texture> target_;
  /// The texture's storage is new, so it needs a picture now.
  bool targetRemade_ = false;
  int framesSinceRender_ = 0;
  bool warnedSize_ = false;
};

}  // namespace engine

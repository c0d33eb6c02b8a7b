#pragma once
// A perspective camera looking along its object's forward (+Z). One camera draws the frame: the
// main one, which is the enabled camera on an active object tagged "MainCamera", or, when no such
// camera exists, any enabled camera on an active object. Among several candidates the highest
// depth wins, and at equal depth the one created first.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

#include <optional>
#include <vector>

namespace engine {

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
};

}  // namespace engine

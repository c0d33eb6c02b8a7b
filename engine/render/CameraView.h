#pragma once
// Where a frame is seen from, and the matrices that follow.
//
// The world is left-handed: Y up, +Z forward, +X right (right = cross(up, forward)), and a camera
// looks along its own +Z. GL's eye space looks along -Z, so the view matrix flips Z after moving
// the world into the camera's frame; that mirror turns the left-handed world into GL's
// right-handed eye space while keeping +X on the right of the image and +Y at the top.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace engine {

struct CameraView {
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;

  glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
  glm::mat4 viewMatrix() const;
  /// GL clip space (depth -1..1) for a viewport of `aspect` = width / height.
  glm::mat4 projectionMatrix(float aspect) const;

  struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  ///< unit length
  };
  /// The ray through a pixel of a width x height screen (origin top-left, as pointer events).
  Ray screenRay(float x, float y, int width, int height) const;
  /// The pixel (origin top-left) where a world point appears, and its distance along the view
  /// direction; nothing for points behind the camera.
  std::optional<glm::vec3> worldToScreen(const glm::vec3& point, int width, int height) const;
  /// Where a world point appears across a view of `aspect` = width / height: x from 0 at the left
  /// edge to 1 at the right, y from 0 at the top to 1 at the bottom (beyond them: off the view),
  /// and its distance along the view direction; nothing for points behind the camera.
  std::optional<glm::vec3> worldToViewport(const glm::vec3& point, float aspect) const;
};

}  // namespace engine

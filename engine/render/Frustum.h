#pragma once
// The volume a camera sees, as six planes facing inwards, for throwing away what cannot appear
// before it is submitted (field tiles behind the camera or past the far clip).

#include "engine/render/BoundingSphere.h"
#include "engine/render/CameraView.h"

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Frustum {
 public:
  /// The view of `camera` on a screen of `aspect` = width / height.
  Frustum(const CameraView& camera, float aspect);
  /// The volume a GL clip-space matrix maps into -1..1 (a light's box, say).
  explicit Frustum(const glm::mat4& viewProjection);

  /// False only when the whole sphere lies outside one of the planes. Spheres near a corner may
  /// pass without being visible; that costs a draw, never a missing object.
  bool intersects(const BoundingSphere& sphere) const;
  /// Whether any of the sphere, moved anywhere along `sweep`, lies inside: where a shadow thrown
  /// along the light can fall.
  bool intersectsSwept(const BoundingSphere& sphere, const glm::vec3& sweep) const;

 private:
  // (normal, d) with unit normals: a point p is inside when dot(normal, p) + d >= 0.
  std::array<glm::vec4, 6> planes_;
};

}  // namespace engine

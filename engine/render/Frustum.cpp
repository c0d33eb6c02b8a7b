#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

Frustum::Frustum(const CameraView& camera, float aspect)
    : Frustum(camera.projectionMatrix(aspect) * camera.viewMatrix()) {}

Frustum::Frustum(const glm::mat4& m) {
  // Gribb and Hartmann: each clip-space bound (-w <= x, y, z <= w) is a plane in world space
  // made from rows of the view-projection matrix.
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[2 * axis] = w + row(axis);
    planes_[2 * axis + 1] = w - row(axis);
  }
  for (glm::vec4& p : planes_) {
    float length = glm::length(glm::vec3(p));
    if (length > 0) p /= length;
  }
}

bool Frustum::intersects(const BoundingSphere& sphere) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), sphere.centre) + p.w < -sphere.radius) return false;
  }
  return true;
}

bool Frustum::intersectsSwept(const BoundingSphere& sphere, const glm::vec3& sweep) const {
  for (const glm::vec4& p : planes_) {
    const float start = glm::dot(glm::vec3(p), sphere.centre) + p.w;
    if (std::max(start, start + glm::dot(glm::vec3(p), sweep)) < -sphere.radius) return false;
  }
  return true;
}

}  // namespace engine

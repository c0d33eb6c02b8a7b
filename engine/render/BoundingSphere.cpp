/*
 * Fits a sphere around a mesh in two passes over its positions, one for the box whose middle
 * becomes the centre and one for the farthest vertex, and carries it into world space without
 * revisiting the vertices.
 */
#include "engine/render/BoundingSphere.h"

#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

BoundingSphere BoundingSphere::of(const Mesh& mesh) {
  const auto& p = mesh.positions();
  if (p.empty()) return {};
  glm::vec3 low = p[0], high = p[0];
  for (const glm::vec3& v : p) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  BoundingSphere s;
  s.centre = (low + high) * 0.5f;
  float r2 = 0;
  for (const glm::vec3& v : p) {
    glm::vec3 d = v - s.centre;
    // Squared distances sort the same way as distances, so a single square root at the end is
    // enough.
    r2 = std::max(r2, glm::dot(d, d));
  }
  s.radius = std::sqrt(r2);
  return s;
}

BoundingSphere BoundingSphere::transformed(const glm::mat4& world) const {
  float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
  return {glm::vec3(world * glm::vec4(centre, 1)), radius * scale};
}

}  // namespace engine

#pragma once
// A sphere that holds every vertex of a mesh: the cheapest test of whether something can be seen.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Mesh;

struct BoundingSphere {
  glm::vec3 centre{0, 0, 0};
  float radius = 0;

  /// Centred on the middle of the mesh's axis-aligned box; radius 0 for a mesh without vertices.
  static BoundingSphere of(const Mesh& mesh);
  /// The sphere moved by a world matrix; scale grows the radius by the largest axis scale, so the
  /// result still holds the transformed mesh under any non-uniform scale.
  BoundingSphere transformed(const glm::mat4& world) const;
};

}  // namespace engine

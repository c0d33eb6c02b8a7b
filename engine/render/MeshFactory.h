#pragma once
// Primitive meshes generated from parameters (scene files describe vehicles and scenery as such
// parts). All are centred on the origin, with Y up, outward unit normals, front faces wound as
// Mesh describes and one sub-mesh. Counts below zero or too small are raised to the least that
// makes a closed shape.

#include "engine/render/Mesh.h"

namespace engine {

class MeshFactory {
 public:
  /// 24 vertices (four per face, so edges stay sharp); each face maps the whole texture.
  static Mesh box(const glm::vec3& size);
  /// Axis along Y. The side wraps the texture once around (u) from bottom to top (v); each cap
  /// maps a disc of the texture.
  static Mesh cylinder(float radius, float height, int segments = 24);
  /// A grid in the XZ plane facing +Y; u runs 0..1 along +X and v 0..1 along +Z, so texture row y
  /// lies over the cells at the y-th step along Z (convenient for painting a grid cell by cell).
  static Mesh plane(float width, float depth, int cellsX = 1, int cellsZ = 1);
  /// Latitude-longitude sphere: u around from +X, v from the top pole (0) to the bottom (1).
  static Mesh sphere(float radius, int segments = 24, int rings = 16);
  /// Base disc at y = -height/2, apex at +height/2, smooth sides.
  static Mesh cone(float radius, float height, int segments = 24);
};

}  // namespace engine

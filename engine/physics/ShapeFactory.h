#pragma once
// Internal to engine/physics: collider descriptions turned into Bullet shapes, with the object's
// world scale baked in, and the texture look-up of mesh hits.

#include "engine/physics/PhysicsDetail.h"

#include <glm/vec2.hpp>

namespace engine {
class MeshCollider;
}

namespace engine::detail {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<MeshData> mesh;
  /// For sharing a body's mass between its colliders; 0 for meshes.
  float volume = 0;
};

/// Null shape when the description cannot make one (reported once, here).
BuiltShape buildShape(const Collider& collider, const ShapeDesc& desc, const glm::vec3& scale);

/// The texture coordinate at a point on triangle `triangle`, the point given in the mesh's
/// collision space (the object's axes, scaled). Zero when the mesh has no texture coordinates.
glm::vec2 meshTextureCoord(const MeshCollider& mesh, const MeshData& data, int triangle, const glm::vec3& point);

}  // namespace engine::detail

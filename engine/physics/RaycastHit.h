#pragma once
// Ray and shape queries: what they may see, and what they report.

#include "engine/physics/Layers.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class Collider;
class Object;
class RigidBody;
class Transform;

enum class TriggerQuery : std::uint8_t { Ignore, Collide };

struct QueryFilter {
  /// Layers the query sees (bit i = layer i).
  std::uint32_t layerMask = Layers::kDefaultRaycastLayers;
  TriggerQuery triggers = TriggerQuery::Collide;
  /// Colliders of this body are passed through (a vehicle's wheels looking past its own chassis).
  const RigidBody* ignoreBody = nullptr;
};

struct RaycastHit {
  glm::vec3 point{0};
  /// Unit surface normal facing the ray's origin.
  glm::vec3 normal{0};
  /// From the ray's origin to the hit point.
  float distance = 0;
  /// Valid for the frame the query ran in; keep a Ref to hold on to it longer.
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;
  /// Interpolated from the triangle's corners on a MeshCollider with texture coordinates, else 0.
  glm::vec2 textureCoord{0};
  /// The triangle hit on a MeshCollider, else -1.
  int triangleIndex = -1;

  Object& object() const;
  Transform& transform() const;
};

}  // namespace engine

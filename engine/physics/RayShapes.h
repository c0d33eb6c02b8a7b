#pragma once
// Internal to engine/physics: exact ray tests against the primitive shapes. Bullet's ray test
// against convex shapes iterates towards the surface and stops early; on a floor hundreds of
// metres wide it can be centimetres off, which a wheel resting on that floor feels as bumps. Bullet
// still finds the candidates; these say exactly where the ray meets them.

#include <glm/vec3.hpp>

#include <optional>

class btCollisionShape;

namespace engine::detail {

struct LocalRayHit {
  /// Fraction of the way from `from` to `to`.
  float fraction;
  /// Outward surface normal, in the shape's space.
  glm::vec3 normal;
};

/// Where the segment from→to (in the shape's space) first enters the shape, when the shape is a
/// box, sphere, capsule or cylinder (`primitive` says which it was). A segment that starts inside
/// the shape does not hit it.
std::optional<LocalRayHit> rayPrimitive(const btCollisionShape& shape, const glm::vec3& from, const glm::vec3& to,
                                        bool& primitive);

}  // namespace engine::detail

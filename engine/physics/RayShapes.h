#pragma once
// Internal to engine/physics: exact ray and sphere-sweep tests against the primitive shapes. Bullet's ray test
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

/// Where a sphere of `radius` (0 for a ray) moving along the segment from→to (in the shape's
/// space) first touches the shape, when the shape is one this can test exactly: a box, sphere or
/// capsule, and a cylinder for rays (`exact` says whether it could). The normal is the shape's at
/// the touching point. A sweep that starts touching the shape does not hit it.
std::optional<LocalRayHit> sweepPrimitive(const btCollisionShape& shape, const glm::vec3& from, const glm::vec3& to,
                                          float radius, bool& exact);

}  // namespace engine::detail

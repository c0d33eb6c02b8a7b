#pragma once
// What a ray-cast wheel found under it in its last grounded step, as kr_WheelCollider::GetGroundHit
// reports it.

#include <glm/vec3.hpp>

namespace engine {
class Collider;
}

struct GroundHit {
  /// Valid for the frame of the step only.
  engine::Collider* collider = nullptr;
  glm::vec3 point{0};
  glm::vec3 normal{0};
  glm::vec3 forwardDir{0};
  glm::vec3 sidewaysDir{0};
  glm::vec3 force{0};
  float forwardSlip = 0;
  float sidewaysSlip = 0;
};

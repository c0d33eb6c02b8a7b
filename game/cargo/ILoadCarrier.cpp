#include "game/cargo/ILoadCarrier.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"

#include <glm/geometric.hpp>

namespace {

// A parked carrier still settles on its wheels and a towed one creeps as its tractor stops; both
// read as standing.
constexpr float kStillSpeed = 0.3f;

}  // namespace

bool ILoadCarrier::StandsStill() const {
  const auto* component = dynamic_cast<const engine::Component*>(this);
  const engine::RigidBody* body = component ? component->object().getComponentInParent<engine::RigidBody>() : nullptr;
  return !body || glm::length(body->velocity()) < kStillSpeed;
}

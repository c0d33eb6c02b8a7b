/*
 * Measures the remaining distance and angle afresh every frame and derives that frame's steps from
 * them, so a target swapped midway is followed from the current pose with no other state to reset.
 * Without a target the camera stays where it is.
 */
#include "game/store/StoreCamera.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Fields.h"

#include <glm/geometric.hpp>

void StoreCamera::onLateUpdate() {
  if (!target) return;
  engine::Transform* goal = &target->transform();
  engine::Transform& self = transform();
  distance = glm::distance(self.position(), goal->position());
  const float a = engine::angle(self.rotation(), goal->rotation());
  if (distance <= 0.01f && a <= 0.1f) {
    self.setPositionAndRotation(goal->position(), goal->rotation());
    return;
  }
  const float dt = time().deltaTime();
  // With 2 units left and a frame of 0.02 seconds the step is 0.02 * 2 * 4 = 0.16 units.
  self.setPosition(engine::moveTowards(self.position(), goal->position(), dt * distance * kMoveRate));
  const glm::vec3 from = self.eulerAngles(), to = goal->eulerAngles();
  const float step = dt * a * kTurnRate;
  self.setEulerAngles({engine::moveTowardsAngle(from.x, to.x, step), engine::moveTowardsAngle(from.y, to.y, step),
                       engine::moveTowardsAngle(from.z, to.z, step)});
}

void StoreCamera::describe(engine::Fields& f) {
  f("target", target);
  f("distance", distance);
}

/*
 * Computes the position afresh from the clock each frame instead of adding up steps, so no drift
 * builds up.
 */
#include "game/world/PingPongMovement.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"

#include <cmath>

void PingPongMovement::onUpdate() {
  engine::Transform& t = transform();
  const bool world = space == engine::Space::World;
  if (isStart) {
    startAngles = world ? t.position() : t.localPosition();
    isStart = false;
  }
  // Kept in double so that the phase stays fine-grained after hours of play.
  const double now = time().time();
  for (int k = 0; k < 3; ++k) {
    MovementAxis[k] = distance[k] * static_cast<float>(std::cos(now * frequency[k])) + startAngles[k];
  }
  if (world) t.setPosition(MovementAxis);
  else t.setLocalPosition(MovementAxis);
}

void PingPongMovement::describe(engine::Fields& f) {
  f("distance", distance);
  f("frequency", frequency);
  f("space", space);
}

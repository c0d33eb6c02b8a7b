/*
 * Reads the object's own angles afresh each frame before replacing one, so changes made elsewhere
 * to the other two are kept; with no flag set it writes its own angles back.
 */
#include "game/vehicles/FollowAngle.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Fields.h"

void FollowAngle::onUpdate() {
  engine::Object* target = Target.get();
  if (!target) return;
  eulerAngles = transform().localEulerAngles();
  const glm::vec3 copied = target->transform().localEulerAngles();
  if (X) eulerAngles.x = copied.x;
  else if (Y) eulerAngles.y = copied.y;
  else if (Z) eulerAngles.z = copied.z;
  transform().setLocalEulerAngles(eulerAngles);
}

void FollowAngle::describe(engine::Fields& f) {
  f("Target", Target);
  f("X", X);
  f("Y", Y);
  f("Z", Z);
}

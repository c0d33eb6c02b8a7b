/*
 * Lists the animation types' fields for the reflection layer and registers Animator as a
 * component. Animator's list holds the parameters, motions and limbs, whose element types describe
 * themselves in turn.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/AnimMotion.h"
#include "engine/anim/AnimParameter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IkLimb.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/Fields.h"

namespace engine {

void AnimParameter::describe(Fields& f) {
  f("name", name);
  f("kind", kind);
  f("defaultValue", defaultValue);
}

void AnimMotion::describe(Fields& f) {
  f("kind", kind);
  f("part", part);
  f("parameter", parameter);
  f("channel", channel);
  f("axis", axis);
  f("speed", speed);
  f("poses", poses);
}

void IkLimb::describe(Fields& f) {
  f("goal", goal);
  f("root", root);
  f("middle", middle);
  f("end", end);
  f("bendHint", bendHint);
}

// Configuration only: IK goals, weights and motion progress are run-time state and are left out.
void Animator::describe(Fields& f) {
  f("parameters", parameters);
  f("motions", motions);
  f("limbs", limbs);
  f("lookAtBone", lookAtBone);
}

void registerAnimComponents(ComponentRegistry& registry) { registry.registerComponent<Animator>("Animator"); }

}  // namespace engine

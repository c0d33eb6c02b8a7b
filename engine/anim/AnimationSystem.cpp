/*
 * Runs the frame's animation as two passes over one list of the world's Animators.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimationSystem::animate() {
  const std::vector<Animator*> animators = world_.findAll<Animator>();
  const float deltaTime = world_.time().deltaTime();
  world_.forEachLive(animators, [&](Animator& a) {
    if (a.isActiveAndEnabled()) a.advance(deltaTime);
  });
  // Activity is tested again, because an onIK callback can disable an Animator later in the list.
  world_.forEachLive(animators, [](Animator& a) {
    if (a.isActiveAndEnabled()) a.runIkPass();
  });
}

}  // namespace engine

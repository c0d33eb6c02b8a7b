#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimationSystem::animate() {
  std::vector<Ref<Animator>> animators;
  for (Animator* a : world_.findAll<Animator>()) {
    if (a->isActiveAndEnabled()) animators.emplace_back(a);
  }
  const float deltaTime = world_.time().deltaTime();
  for (const Ref<Animator>& a : animators) {
    if (a && a->isActiveAndEnabled()) a->advance(deltaTime);
  }
  for (const Ref<Animator>& a : animators) {
    if (a && a->isActiveAndEnabled()) a->runIkPass();
  }
}

}  // namespace engine

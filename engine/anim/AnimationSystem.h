#pragma once
// Drives every Animator in its world at the animation stage of the frame, after the components'
// late updates: first all motions move on by the frame's scaled time, then, Animator by
// Animator, the components on its object hear onIK(0) and its limbs bend towards their goals.
// Moving every part first means goals read from other animated parts see this frame's pose.
//
//   engine::AnimationSystem animation(world);
//   world.addSubsystem(animation);

#include "engine/core/Subsystem.h"

namespace engine {

class World;

class AnimationSystem : public Subsystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}

  void animate() override;

 private:
  World& world_;
};

}  // namespace engine

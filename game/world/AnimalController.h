#pragma once
// A farm animal on its pasture. Every 3 seconds, unless it is walking, it draws one of four
// states with the engine's random numbers and shows it through the Animator parameter "Speed"
// (0 to 3); a 3 also sends it walking, at 2 units a second, to a walking point picked at random
// among the children of WayPointMananger. Touching another animal (a collider tagged "Cow")
// stops it and makes it decide again at once.
//
// Without WayPointMananger the animal does nothing at all. With a parent that has no children,
// a 3 has nowhere to go: the animal keeps standing and shows state 0.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <vector>

class AnimalController : public engine::Component {
 public:
  // Settings.
  engine::Ref<engine::Object> WayPointMananger;

  // State.
  /// The walking points, taken from WayPointMananger's children in child order.
  std::vector<engine::Ref<engine::Object>> WayPoints;
  /// The Animator on the animal's object, found at creation.
  engine::Ref<engine::Animator> anim;
  float AnimSpeed = 0;
  int currentwaypoint = 0;
  int Decision = 0;
  /// Seconds until the next decision; a scene can stagger its animals' first decisions with it.
  float Delaytime = 3;
  bool isMove = false;

  void onCreate() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void describe(engine::Fields& f) override;

 private:
  void decide();
};

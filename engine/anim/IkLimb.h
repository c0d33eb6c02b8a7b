#pragma once
// The bones of one limb that inverse kinematics bends: named by their paths below the Animator's
// object. The end bone is a descendant of the middle one, which is a descendant of the root one.

#include "engine/anim/IkGoal.h"

#include <glm/vec3.hpp>

#include <string>

namespace engine {

class Fields;

struct IkLimb {
  AvatarGoal goal = AvatarGoal::RightHand;
  /// Shoulder or hip.
  std::string root;
  /// Elbow or knee.
  std::string middle;
  /// Hand or foot: the tip that reaches the goal.
  std::string end;
  /// A direction in the Animator object's frame that the middle joint bends towards (elbows
  /// back, knees forward); zero keeps the plane the limb is bent in now.
  glm::vec3 bendHint{0};

  void describe(Fields& f);
};

}  // namespace engine

#pragma once
// Where a limb should reach, as set by game components in the inverse-kinematics pass.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class AvatarGoal { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };
inline constexpr int kAvatarGoalCount = 4;

struct IkGoal {
  /// World space.
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  /// 0 leaves the limb as its motions posed it, 1 reaches the goal; in between blends.
  float positionWeight = 0;
  float rotationWeight = 0;
};

}  // namespace engine

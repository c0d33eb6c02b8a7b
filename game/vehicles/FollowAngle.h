#pragma once
// Makes its object copy one local rotation angle of another object each frame, keeping its own
// other two. Only one angle is copied even with several flags set: X first, then Y, then Z.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

class FollowAngle : public engine::Component {
 public:
  // Settings.
  engine::Ref<engine::Object> Target;
  bool X = false;
  bool Y = false;
  bool Z = false;

  // State: the angles being written this frame.
  glm::vec3 eulerAngles{0};

  void onUpdate() override;
  void describe(engine::Fields& f) override;
};

#pragma once
// Swings its object about a rest position: on each axis k the position is
// distance.k × cos(t × frequency.k) from the rest position, with t the scaled game time since
// the world started. The rest position is where the object stands on its first frame, in world
// space or relative to its parent as `space` says. At t = 0 an axis stands at its full distance.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <glm/vec3.hpp>

class PingPongMovement : public engine::Component {
 public:
  // Settings.
  glm::vec3 distance{0};
  /// Radians per second on each axis.
  glm::vec3 frequency{0};
  engine::Space space = engine::Space::World;

  // State.
  glm::vec3 startAngles{0};
  glm::vec3 MovementAxis{0};
  bool isStart = true;

  void onUpdate() override;
  void describe(engine::Fields& f) override;
};

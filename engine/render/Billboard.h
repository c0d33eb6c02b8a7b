#pragma once
// One particle as drawn: a camera-facing rectangle centred on a world position.

#include <glm/glm.hpp>

namespace engine {

struct Billboard {
  glm::vec3 position{0, 0, 0};
  /// Width and height in world units; height runs along the camera's up (rain streaks are tall).
  glm::vec2 size{0.1f, 0.1f};
  glm::vec4 colour{1, 1, 1, 1};
};

}  // namespace engine

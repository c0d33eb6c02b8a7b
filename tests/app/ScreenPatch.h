#pragma once
// Reading a screenshot as a person would glance at it: the mean colour of a small square, so one
// odd pixel of anti-aliasing does not decide. Colours as x, y, z = red, green, blue.

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

inline glm::vec3 patch(const engine::Texture& t, int cx, int cy, int half = 4) {
  glm::vec3 sum(0);
  int n = 0;
  for (int y = cy - half; y <= cy + half; ++y) {
    for (int x = cx - half; x <= cx + half; ++x) {
      const glm::vec4 c = t.getPixel(x, y);
      sum += glm::vec3(c.x, c.y, c.z);
      ++n;
    }
  }
  return sum / static_cast<float>(n);
}

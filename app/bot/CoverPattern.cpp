#include "app/bot/CoverPattern.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kTurnPoints = 8;
}  // namespace

std::vector<float> CoverPattern::passOffsets(float from, float to, float width, float nearest) {
  const float extent = to - from;
  std::vector<float> out;
  if (extent <= width) {
    out.push_back((from + to) / 2);
    return out;
  }
  // Spread the passes evenly over the field, so no pass is more than a width from the next.
  const int passes = static_cast<int>(std::ceil((extent - width) / width - 1e-4f)) + 1;
  const float spacing = (extent - width) / static_cast<float>(passes - 1);
  for (int i = 0; i < passes; ++i) out.push_back(from + width / 2 + spacing * static_cast<float>(i));
  if (std::fabs(nearest - to) < std::fabs(nearest - from)) std::reverse(out.begin(), out.end());
  return out;
}

std::vector<glm::vec2> CoverPattern::path(glm::vec2 min, glm::vec2 max, float width, glm::vec2 start, float headland,
                                          float turnRadius, bool alongZ) {
  // `a` is the axis across the passes, `b` the one along them.
  const int a = alongZ ? 0 : 1, b = alongZ ? 1 : 0;
  auto point = [&](float across, float along) {
    glm::vec2 p;
    p[a] = across;
    p[b] = along;
    return p;
  };
  const std::vector<float> offsets = passOffsets(min[a], max[a], width, start[a]);
  const bool startLow = std::fabs(start[b] - min[b]) <= std::fabs(start[b] - max[b]);
  float near = startLow ? min[b] - headland : max[b] + headland;
  float far = startLow ? max[b] + headland : min[b] - headland;

  std::vector<glm::vec2> out;
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    out.push_back(point(offsets[i], near));
    out.push_back(point(offsets[i], far));
    if (i + 1 == offsets.size()) break;
    // Half a circle outside the field's end, from this pass over to the next.
    const float mid = (offsets[i] + offsets[i + 1]) / 2;
    const float radius = std::max(std::fabs(offsets[i + 1] - offsets[i]) / 2, turnRadius);
    const float outward = far > near ? 1.0f : -1.0f;
    const float side = offsets[i + 1] > offsets[i] ? 1.0f : -1.0f;
    for (int k = 1; k < kTurnPoints; ++k) {
      const float t = glm::radians(180.0f * static_cast<float>(k) / kTurnPoints);
      out.push_back(point(mid - side * radius * std::cos(t), far + outward * radius * std::sin(t)));
    }
    std::swap(near, far);
  }
  return out;
}

#include "engine/anim/TwoBoneIk.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTiny = 1e-5f;

glm::quat rotationBetween(const glm::vec3& from, const glm::vec3& to) {
  glm::vec3 f = normalizeSafe(from), t = normalizeSafe(to);
  if (f == glm::vec3(0) || t == glm::vec3(0)) return glm::quat(1, 0, 0, 0);
  return glm::rotation(f, t);
}

glm::vec3 bendDirection(const glm::vec3& dir, const glm::vec3& hint, const glm::vec3& currentBend) {
  for (const glm::vec3& candidate : {hint, currentBend}) {
    glm::vec3 across = projectOnPlane(candidate, dir);
    if (glm::length(across) > kTiny) return glm::normalize(across);
  }
  // A straight limb aimed along its own line: any side will do, as long as it is the same each time.
  return glm::normalize(glm::cross(dir, std::fabs(dir.y) < 0.9f ? kUp : kRight));
}

}  // namespace

bool solveTwoBoneIk(Transform& root, Transform& middle, const Transform& end, const glm::vec3& target,
                    const glm::vec3& bendHint) {
  const glm::vec3 a = root.position();
  const glm::vec3 b = middle.position();
  const glm::vec3 c = end.position();
  const float upper = glm::length(b - a);
  const float lower = glm::length(c - b);
  const float distance = glm::length(target - a);
  if (upper < kTiny || lower < kTiny || distance < kTiny) return false;

  const glm::vec3 dir = (target - a) / distance;
  const float reach = std::clamp(distance, std::max(std::fabs(upper - lower), kTiny), upper + lower);
  const glm::vec3 bend = bendDirection(dir, bendHint, b - a);

  // Law of cosines: the angle at the root between the reach line and the upper bone.
  const float cosRoot = clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.f, 1.f);
  const float sinRoot = std::sqrt(std::max(0.f, 1 - cosRoot * cosRoot));
  const glm::vec3 newMiddle = a + dir * (upper * cosRoot) + bend * (upper * sinRoot);

  root.setRotation(glm::normalize(rotationBetween(b - a, newMiddle - a) * root.rotation()));
  // Re-read the chain: turning the root moved everything below it.
  const glm::vec3 movedMiddle = middle.position();
  const glm::vec3 movedEnd = end.position();
  const glm::vec3 newEnd = a + dir * reach;
  middle.setRotation(glm::normalize(rotationBetween(movedEnd - movedMiddle, newEnd - movedMiddle) * middle.rotation()));
  return true;
}

}  // namespace engine

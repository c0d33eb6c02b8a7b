#include "app/bot/PurePursuit.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace {
// How far ahead along the path the nearest point may jump in one look: enough for a frame's
// travel, too little to skip to a later pass of a path that runs back alongside itself.
constexpr float kSearchWindow = 6;
}  // namespace

PurePursuit::PurePursuit(std::vector<glm::vec2> path) : path_(std::move(path)) {}

void PurePursuit::track(glm::vec2 position) {
  if (path_.size() < 2) return;
  float best = std::numeric_limits<float>::infinity();
  std::size_t bestLeg = leg_;
  float bestAlong = along_;
  float searched = 0;
  for (std::size_t i = leg_; i + 1 < path_.size(); ++i) {
    const glm::vec2 a = path_[i], b = path_[i + 1];
    const float length = glm::length(b - a);
    const float from = i == leg_ ? along_ : 0;
    float t = length > 0 ? glm::dot(position - a, (b - a) / length) : 0;
    t = std::clamp(t, from, length);
    const float d = glm::length(a + (length > 0 ? (b - a) / length : glm::vec2(0)) * t - position);
    if (d < best) {
      best = d;
      bestLeg = i;
      bestAlong = t;
    }
    searched += length - from;
    if (searched > kSearchWindow) break;
  }
  leg_ = bestLeg;
  along_ = bestAlong;
}

glm::vec2 PurePursuit::aim(glm::vec2 position, float lookahead) {
  if (path_.empty()) return position;
  if (path_.size() == 1) return path_.front();
  track(position);
  float left = lookahead;
  float from = along_;
  for (std::size_t i = leg_; i + 1 < path_.size(); ++i) {
    const glm::vec2 a = path_[i], b = path_[i + 1];
    const float length = glm::length(b - a);
    if (from + left <= length && length > 0) return a + (b - a) * ((from + left) / length);
    left -= length - from;
    from = 0;
  }
  return path_.back();
}

float PurePursuit::remaining(glm::vec2 position) {
  if (path_.size() < 2) return path_.empty() ? 0 : glm::length(path_.front() - position);
  track(position);
  float total = -along_;
  for (std::size_t i = leg_; i + 1 < path_.size(); ++i) total += glm::length(path_[i + 1] - path_[i]);
  return std::max(total, 0.0f);
}

float PurePursuit::steerTowards(float side, float ahead, const Geometry& geometry) {
  const float distanceSquared = side * side + ahead * ahead;
  if (distanceSquared < 1e-6f) return 0;
  // The arc from the rear axle through the aim has curvature 2 side / distance²; the front
  // wheels follow it at atan(wheelbase × curvature).
  const float angle = glm::degrees(std::atan(geometry.wheelbase * 2 * side / distanceSquared));
  // An aim behind the axle line cannot be reached on the arc in this direction: full lock turns
  // the vehicle round towards it fastest.
  if (ahead <= 0) return side >= 0 ? 1.0f : -1.0f;
  return std::clamp(angle / geometry.maxSteerDegrees, -1.0f, 1.0f);
}

float PurePursuit::steer(glm::vec2 position, glm::vec2 forward, bool reversing, float lookahead,
                         const Geometry& geometry) {
  const glm::vec2 d = aim(position, lookahead) - position;
  // The world's yaw turns +z towards +x, so the right of a heading (x, z) is (z, -x).
  const glm::vec2 right(forward.y, -forward.x);
  const float side = glm::dot(d, right);
  const float ahead = glm::dot(d, forward) * (reversing ? -1.0f : 1.0f);
  return steerTowards(side, ahead, geometry);
}

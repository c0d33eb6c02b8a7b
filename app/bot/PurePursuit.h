#pragma once
// Steering along a path of points (the world's x and z as a 2D point) by pure pursuit: aim at the
// point one look-ahead distance further along the path and turn the wheels onto the arc through
// it. Backing up aims the same way at a point behind; a vehicle that backs with its wheels
// turned right swings its rear to the right, so the steering keeps the sign of the aim's side
// in both directions.

#include <glm/vec2.hpp>

#include <cstddef>
#include <vector>

class PurePursuit {
 public:
  struct Geometry {
    /// Front to rear axle, metres.
    float wheelbase = 2.3f;
    float maxSteerDegrees = 30;
  };

  explicit PurePursuit(std::vector<glm::vec2> path = {});

  /// The steering input (-1 full left to +1 full right) for a vehicle at `position` facing
  /// `forward` (a unit vector), moving backwards when `reversing`.
  float steer(glm::vec2 position, glm::vec2 forward, bool reversing, float lookahead, const Geometry& geometry);

  /// The path point `lookahead` metres past the vehicle's nearest point on the path, not past
  /// its end; the nearest point only moves on, so a path that doubles back is followed in order.
  glm::vec2 aim(glm::vec2 position, float lookahead);
  /// Metres of path left from the vehicle's nearest point to the end.
  float remaining(glm::vec2 position);

  /// The steering that turns a vehicle whose aim lies at `side` metres to its right and `ahead`
  /// metres ahead onto the arc through it.
  static float steerTowards(float side, float ahead, const Geometry& geometry);

 private:
  /// Moves the progress mark to the nearest point of the path from the current leg on.
  void track(glm::vec2 position);

  std::vector<glm::vec2> path_;
  std::size_t leg_ = 0;
  float along_ = 0;
};

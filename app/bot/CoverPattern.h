#pragma once
// The back-and-forth pattern that works a rectangular field (the world's x and z as a 2D point):
// straight passes one working width apart, or a little less so neighbours overlap rather than
// leave a strip, running along one axis of the field and out past both ends by a headland so the
// machine is straight before it meets the first tile and clear of the last; the ends are joined by
// half-circle turns outside the field.

#include <glm/vec2.hpp>

#include <vector>

struct CoverPattern {
  /// The centre lines' positions across the field, in driving order: the first lies half a
  /// width in from the side nearest `start`, the last half a width in from the other.
  static std::vector<float> passOffsets(float from, float to, float width, float nearest);

  /// The whole path for a field from `min` to `max`, worked `width` metres at a time with passes
  /// along z (or along x), starting from the corner nearest `start`; turns have at least
  /// `turnRadius`.
  static std::vector<glm::vec2> path(glm::vec2 min, glm::vec2 max, float width, glm::vec2 start, float headland,
                                     float turnRadius, bool alongZ);
};

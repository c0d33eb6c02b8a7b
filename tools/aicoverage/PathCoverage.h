#pragma once
// How much of a field the AI driver's path works: the field's tiles that a stretch of the path the
// machine works on, widened to the working width, overlaps (a header meets a tile's trigger so). The driver works the stretch
// from the vehicle to the entry point and every row (waypoints 2k to 2k + 1); it turns with the
// machine idle from a row's end to the next row's start, and from the entry point to the first
// row, so those stretches count for nothing.
//
// The path is the shipped waypoint generator's, made in a world of its own for a field of the
// farm's shape: an unrotated ground object whose scale times 10 is the field's size, tiles of
// `tileSize` in rows from its low-X, low-Z corner.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace aicoverage {

struct Field {
  glm::vec3 centre{0};
  /// Along X and Z.
  glm::vec2 size{24, 24};
  float tileSize = 2;
};

struct Start {
  glm::vec3 position{0};
  /// Degrees; 0 faces +Z, 90 faces +X.
  float yaw = 0;
  /// The row spacing handed to the generator.
  int gap = 4;
};

struct Coverage {
  int tiles = 0;
  int covered = 0;
  double share() const { return tiles ? static_cast<double>(covered) / tiles : 0.0; }
};

/// The generator's path for a vehicle standing at `start` in `field`.
std::vector<glm::vec3> GeneratedPath(const Field& field, const Start& start);

/// The tiles of `field` the worked stretches of `path` pass over with `workingWidth`.
Coverage PathCoverage(const Field& field, const std::vector<glm::vec3>& path, float workingWidth);

}  // namespace aicoverage

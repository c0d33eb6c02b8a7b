#pragma once
// A coarse occupancy grid of the ground (the world's X-Z plane, x and z as a 2D point) for routes
// that keep a vehicle off buildings, trees, parked machines and water. Obstacles are blocked
// already grown by the clearance the vehicle needs, so a route may run through any free cell.

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

class NavGrid {
 public:
  /// Covers min..max with square cells of `cell` metres; everything outside counts as blocked.
  NavGrid(glm::vec2 min, glm::vec2 max, float cell);

  void blockCircle(glm::vec2 centre, float radius);
  /// A rectangle of half sizes `halfSize` along its own axes, turned by `yawDegrees` (clockwise
  /// seen from above, as the world's yaw turns).
  void blockBox(glm::vec2 centre, glm::vec2 halfSize, float yawDegrees);

  bool blocked(glm::vec2 p) const;
  /// Whether the straight leg from a to b crosses no blocked cell.
  bool clear(glm::vec2 a, glm::vec2 b) const;

  /// A route from `from` to `to` over free cells, pulled tight into straight legs: its first point
  /// is `from` and its last `to`. Ends that lie in a blocked cell (a marker by a wall) are left
  /// and reached through the nearest free cell. Empty when no route exists.
  std::vector<glm::vec2> route(glm::vec2 from, glm::vec2 to) const;

 private:
  int index(int x, int z) const { return z * width_ + x; }
  /// Blocks the cells within `reach` of `centre` (a square) whose centre's offset `touches` says
  /// touches the shape.
  template <class Touches>
  void blockWhere(glm::vec2 centre, float reach, Touches touches);
  bool inside(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < height_; }
  glm::ivec2 cellOf(glm::vec2 p) const;
  glm::vec2 centreOf(glm::ivec2 c) const;
  bool blockedCell(glm::ivec2 c) const;
  /// The free cell nearest to `c` (itself when free), or (-1, -1) when the grid has none.
  glm::ivec2 nearestFree(glm::ivec2 c) const;

  glm::vec2 min_;
  float cell_;
  int width_;
  int height_;
  std::vector<std::uint8_t> blocked_;
};

#pragma once
// A uniform grid over a fixed set of points, by their x and z, for "which points lie within r of
// here" asked many times of the same points (painting a ground mesh under a moving painter).
// A query visits a superset of the answer: every point whose cell lies within r (plus one cell)
// of the centre on x and z. The caller applies its own exact test to each point visited, so the
// answer is exactly that of testing every point, in less time.
//
//   grid.build(vertices);
//   grid.forEachNear(p, r, [&](std::uint32_t i) { if (r * r > glm::distance2(vertices[i], p)) paint(i); });
//
// A centre or radius that is not a finite number visits every point (the exact test decides).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class PointGrid {
 public:
  /// Cells per axis are capped, so a few points far apart do not ask for a huge grid.
  static constexpr int kMaxCellsPerAxis = 1024;

  /// Indexes `points` (their order gives the indices); replaces what was indexed before.
  void build(std::span<const glm::vec3> points);
  std::size_t size() const { return order_.size(); }

  template <class F>
  void forEachNear(const glm::vec3& centre, float radius, F&& visit) const {
    if (order_.empty()) return;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.z) || !std::isfinite(radius)) {
      for (std::uint32_t i : order_) visit(i);
      return;
    }
    // One cell of margin on every side covers rounding in the cell arithmetic.
    const int x0 = cellOf(centre.x - radius, min_.x, cellsX_) - 1, x1 = cellOf(centre.x + radius, min_.x, cellsX_) + 1;
    const int z0 = cellOf(centre.z - radius, min_.y, cellsZ_) - 1, z1 = cellOf(centre.z + radius, min_.y, cellsZ_) + 1;
    for (int z = std::max(z0, 0); z <= std::min(z1, cellsZ_ - 1); ++z) {
      const std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(cellsX_);
      const std::uint32_t first = starts_[row + static_cast<std::size_t>(std::max(x0, 0))];
      const std::uint32_t last = starts_[row + static_cast<std::size_t>(std::min(x1, cellsX_ - 1)) + 1];
      for (std::uint32_t k = first; k < last; ++k) visit(order_[k]);
    }
  }

 private:
  /// The cell of a coordinate, clamped to -1 .. cells (just outside the grid on either side).
  int cellOf(float v, float origin, int cells) const {
    const float c = std::floor((v - origin) / cell_);
    return static_cast<int>(std::clamp(c, -1.0f, static_cast<float>(cells)));
  }

  glm::vec2 min_{0};
  float cell_ = 1;
  int cellsX_ = 0, cellsZ_ = 0;
  /// Cell i holds order_[starts_[i] .. starts_[i + 1]); cells run along x, then z.
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> order_;
};

}  // namespace engine

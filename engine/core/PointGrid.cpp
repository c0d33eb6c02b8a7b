#include "engine/core/PointGrid.h"

#include <glm/common.hpp>

namespace engine {

void PointGrid::build(std::span<const glm::vec3> points) {
  order_.clear();
  starts_.clear();
  cellsX_ = cellsZ_ = 0;
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (const glm::vec3& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
    lo = glm::min(lo, glm::vec2(p.x, p.z));
    hi = glm::max(hi, glm::vec2(p.x, p.z));
  }
  if (points.empty() || !(lo.x <= hi.x)) {
    // No finite point: one cell holding everything, so queries still visit each point.
    min_ = glm::vec2(0);
    cell_ = 1;
    cellsX_ = cellsZ_ = 1;
    starts_ = {0, static_cast<std::uint32_t>(points.size())};
    for (std::uint32_t i = 0; i < points.size(); ++i) order_.push_back(i);
    return;
  }
  // About two points per cell on an even spread.
  const glm::vec2 extent = hi - lo;
  const float area = std::max(extent.x, 1e-6f) * std::max(extent.y, 1e-6f);
  cell_ = std::sqrt(2.0f * area / static_cast<float>(points.size()));
  cell_ = std::max({cell_, extent.x / kMaxCellsPerAxis, extent.y / kMaxCellsPerAxis, 1e-6f});
  min_ = lo;
  cellsX_ = std::clamp(static_cast<int>(extent.x / cell_) + 1, 1, kMaxCellsPerAxis);
  cellsZ_ = std::clamp(static_cast<int>(extent.y / cell_) + 1, 1, kMaxCellsPerAxis);

  const std::size_t cells = static_cast<std::size_t>(cellsX_) * static_cast<std::size_t>(cellsZ_);
  // A point that is not finite goes into the last cell; queries near it do not find it, and
  // every exact test fails for it anyway.
  std::vector<std::uint32_t> cellOfPoint(points.size());
  std::vector<std::uint32_t> counts(cells, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec3& p = points[i];
    std::size_t c = cells - 1;
    if (std::isfinite(p.x) && std::isfinite(p.z)) {
      const int x = std::clamp(cellOf(p.x, min_.x, cellsX_), 0, cellsX_ - 1);
      const int z = std::clamp(cellOf(p.z, min_.y, cellsZ_), 0, cellsZ_ - 1);
      c = static_cast<std::size_t>(z) * static_cast<std::size_t>(cellsX_) + static_cast<std::size_t>(x);
    }
    cellOfPoint[i] = static_cast<std::uint32_t>(c);
    ++counts[c];
  }
  starts_.assign(cells + 1, 0);
  for (std::size_t c = 0; c < cells; ++c) starts_[c + 1] = starts_[c] + counts[c];
  order_.resize(points.size());
  std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
  for (std::size_t i = 0; i < points.size(); ++i) order_[next[cellOfPoint[i]]++] = static_cast<std::uint32_t>(i);
}

}  // namespace engine

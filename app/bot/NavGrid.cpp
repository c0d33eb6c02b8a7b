/*
 * Marks circles and turned boxes as blocked cells on a grid, then searches the cells left free for
 * a path and straightens it. Shapes only ever add blocked cells, so every obstacle has to be in
 * before a route is asked for. A route first moves both ends to free cells, runs A* between them,
 * and then drops the cell centres it can skip by testing straight legs against the same cells. The
 * queries change nothing in the grid.
 */
#include "app/bot/NavGrid.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <queue>

// Sizes round up, so the last cell may reach past max: 10 m at 3 m a cell gives 4 cells, covering
// 12 m.
NavGrid::NavGrid(glm::vec2 min, glm::vec2 max, float cell)
    : min_(min),
      cell_(cell),
      width_(std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell)))),
      height_(std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cell)))),
      blocked_(static_cast<std::size_t>(width_) * height_, 0) {}

// The floor matters below min: an offset of -0.2 cells must give -1, which is outside, where a
// plain cast would give 0.
glm::ivec2 NavGrid::cellOf(glm::vec2 p) const {
  return {static_cast<int>(std::floor((p.x - min_.x) / cell_)), static_cast<int>(std::floor((p.y - min_.y) / cell_))};
}

glm::vec2 NavGrid::centreOf(glm::ivec2 c) const { return min_ + (glm::vec2(c) + 0.5f) * cell_; }

bool NavGrid::blockedCell(glm::ivec2 c) const { return !inside(c.x, c.y) || blocked_[index(c.x, c.y)] != 0; }

bool NavGrid::blocked(glm::vec2 p) const { return blockedCell(cellOf(p)); }

namespace {

// A cell counts as touching a shape when its centre lies within the shape grown by half the
// cell's diagonal.
constexpr float kHalfDiagonal = 0.7072f;

}  // namespace

template <class Touches>
void NavGrid::blockWhere(glm::vec2 centre, float reach, Touches touches) {
  const glm::ivec2 lo = cellOf(centre - reach), hi = cellOf(centre + reach);
  // Clamping to the grid lets a shape hang over the edge, or lie wholly outside, without a write
  // past the array.
  for (int z = std::max(lo.y, 0); z <= std::min(hi.y, height_ - 1); ++z) {
    for (int x = std::max(lo.x, 0); x <= std::min(hi.x, width_ - 1); ++x) {
      if (touches(centreOf({x, z}) - centre)) blocked_[index(x, z)] = 1;
    }
  }
}

void NavGrid::blockCircle(glm::vec2 centre, float radius) {
  const float reach = radius + cell_ * kHalfDiagonal;
  blockWhere(centre, reach, [&](glm::vec2 d) { return glm::length(d) <= reach; });
}

void NavGrid::blockBox(glm::vec2 centre, glm::vec2 halfSize, float yawDegrees) {
  // Yaw turns +z (forward) towards +x (right); a point's offset in the box's own axes:
  const float yaw = glm::radians(yawDegrees);
  // At yaw 90 along is (1, 0), so halfSize.y then lies on the world's x axis.
  const glm::vec2 along(std::sin(yaw), std::cos(yaw)), across(std::cos(yaw), -std::sin(yaw));
  const float grow = cell_ * kHalfDiagonal;
  blockWhere(centre, glm::length(halfSize) + grow, [&](glm::vec2 d) {
    return std::fabs(glm::dot(d, across)) <= halfSize.x + grow && std::fabs(glm::dot(d, along)) <= halfSize.y + grow;
  });
}

bool NavGrid::clear(glm::vec2 a, glm::vec2 b) const {
  const float length = glm::length(b - a);
  // Samples lie at most a quarter cell apart: a 3 m leg on 1 m cells takes 12 steps. The minimum
  // of one keeps a leg of no length from dividing by zero.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (cell_ * 0.25f))));
  for (int i = 0; i <= steps; ++i) {
    if (blocked(a + (b - a) * (static_cast<float>(i) / steps))) return false;
  }
  return true;
}

glm::ivec2 NavGrid::nearestFree(glm::ivec2 c) const {
  c = glm::clamp(c, glm::ivec2(0), glm::ivec2(width_ - 1, height_ - 1));
  std::vector<std::uint8_t> seen(blocked_.size(), 0);
  std::deque<glm::ivec2> open{c};
  seen[index(c.x, c.y)] = 1;
  // The flood passes through blocked cells too, and spreads by side steps, so nearest means fewest
  // such steps rather than metres.
  while (!open.empty()) {
    const glm::ivec2 at = open.front();
    open.pop_front();
    if (!blockedCell(at)) return at;
    for (glm::ivec2 step : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
      const glm::ivec2 next = at + step;
      if (!inside(next.x, next.y) || seen[index(next.x, next.y)]) continue;
      seen[index(next.x, next.y)] = 1;
      open.push_back(next);
    }
  }
  return {-1, -1};
}

std::vector<glm::vec2> NavGrid::route(glm::vec2 from, glm::vec2 to) const {
  const glm::ivec2 start = nearestFree(cellOf(from)), goal = nearestFree(cellOf(to));
  if (start.x < 0 || goal.x < 0) return {};

  // A* over the eight neighbours, with the octile distance as its estimate.
  const std::size_t cells = blocked_.size();
  std::vector<float> cost(cells, std::numeric_limits<float>::infinity());
  std::vector<int> cameFrom(cells, -1);
  auto estimate = [&](glm::ivec2 c) {
    // For 3 cells across and 1 up this gives 3.414 cells. It never exceeds the real cost, so the
    // goal's first pop ends the search with a shortest path.
    const glm::vec2 d = glm::abs(glm::vec2(c - goal));
    return (std::max(d.x, d.y) + 0.41421356f * std::min(d.x, d.y)) * cell_;
  };
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  cost[index(start.x, start.y)] = 0;
  open.push({estimate(start), index(start.x, start.y)});
  const int goalIndex = index(goal.x, goal.y);
  bool found = false;
  while (!open.empty()) {
    const auto [f, at] = open.top();
    open.pop();
    if (at == goalIndex) {
      found = true;
      break;
    }
    const glm::ivec2 c(at % width_, at / width_);
    // A cell is queued again whenever its cost drops, and the older, dearer entries are skipped
    // here. The slack absorbs rounding.
    if (f > cost[at] + estimate(c) + 1e-3f) continue;  // a stale entry
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const glm::ivec2 next = c + glm::ivec2(dx, dz);
        if (blockedCell(next)) continue;
        // No cutting a blocked corner diagonally.
        if (dx != 0 && dz != 0 && (blockedCell({c.x + dx, c.y}) || blockedCell({c.x, c.y + dz}))) continue;
        const float step = (dx != 0 && dz != 0 ? 1.41421356f : 1.0f) * cell_;
        const int n = index(next.x, next.y);
        if (cost[at] + step < cost[n]) {
          cost[n] = cost[at] + step;
          cameFrom[n] = at;
          open.push({cost[n] + estimate(next), n});
        }
      }
    }
  }
  if (!found) return {};

  std::vector<glm::vec2> cellsOnRoute;
  for (int at = goalIndex; at != -1; at = cameFrom[at]) cellsOnRoute.push_back(centreOf({at % width_, at / width_}));
  std::reverse(cellsOnRoute.begin(), cellsOnRoute.end());

  // Pull the route tight: from each kept point, jump to the farthest later cell in plain sight.
  std::vector<glm::vec2> out{from};
  // A blocked start stays as the first point, and the sight tests begin at the free cell beside
  // it.
  glm::vec2 at = blocked(from) ? cellsOnRoute.front() : from;
  if (at != from) out.push_back(at);
  std::size_t i = 0;
  while (i + 1 < cellsOnRoute.size()) {
    std::size_t next = i + 1;
    // The farthest cell is tried first. If none is in sight, the next cell is taken untested, so
    // the loop always advances.
    for (std::size_t j = cellsOnRoute.size() - 1; j > i + 1; --j) {
      if (clear(at, cellsOnRoute[j])) {
        next = j;
        break;
      }
    }
    at = cellsOnRoute[next];
    i = next;
    out.push_back(at);
  }
  // The exact end replaces the last cell centre only if the leg before it stays clear; otherwise
  // it is added after that centre.
  if (!blocked(to) && out.size() >= 2 && clear(out[out.size() - 2], to)) out.back() = to;
  else out.push_back(to);
  return out;
}

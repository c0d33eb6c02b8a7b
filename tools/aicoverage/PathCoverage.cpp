/*
 * Makes the path by running the waypoint generator in a temporary world that holds just a field
 * and a vehicle, then measures a path tile by tile. The measuring is flat: heights are dropped and
 * X and Z become a 2D point. A tile counts when it lies nearer to a worked stretch than half the
 * working width.
 */
#include "tools/aicoverage/PathCoverage.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/world/WPManager.h"
#include "game/world/WorldComponents.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace aicoverage {

namespace {

/// Distance from p to the segment a-b.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  // A stretch of no length would divide by zero; t = 0 makes it the point a.
  const float t = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, a + t * ab);
}

struct Square {
  glm::vec2 min, max;
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  // Clamping p into the square gives its nearest point, which is p itself when p is inside.
  float distanceTo(glm::vec2 p) const { return glm::distance(p, glm::clamp(p, min, max)); }
};

/// Distance between the segment a-b and the square: 0 when they meet. Apart, the nearest points
/// of a segment and a convex shape include an end of the segment or a corner of the shape.
float distanceToSquare(const Square& q, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 corners[] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
  // A segment wholly inside the square crosses none of its edges, so the ends are tested first.
  bool crosses = q.contains(a) || q.contains(b);
  for (int i = 0; i < 4 && !crosses; ++i) {
    // Edge i and the segment cross when each one's ends lie on opposite sides of the other.
    const glm::vec2 c = corners[i], d = corners[(i + 1) % 4];
    const auto side = [](glm::vec2 o, glm::vec2 u, glm::vec2 p) { return (u.x - o.x) * (p.y - o.y) - (u.y - o.y) * (p.x - o.x); };
    crosses = side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0;
  }
  if (crosses) return 0;
  float best = std::min(q.distanceTo(a), q.distanceTo(b));
  for (const glm::vec2& c : corners) best = std::min(best, distanceToSegment(c, a, b));
  return best;
}

glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }

}  // namespace

std::vector<glm::vec3> GeneratedPath(const Field& field, const Start& start) {
  engine::AssetLibrary library;
  engine::registerEngineComponents(library.components());
  registerWorldComponents(library.components());
  engine::World world;
  world.addSubsystem(library);
  auto& generator = world.createObject("WPManager").addComponent<WPManager>();
  generator.waypointPrefab = {"Waypoint"};
  engine::Object& ground = world.createObject("Field");
  ground.transform().setPosition(field.centre);
  ground.transform().setLocalScale({field.size.x / 10, 1, field.size.y / 10});
  engine::Object& vehicle = world.createObject("Vehicle");
  vehicle.transform().setPosition(start.position);
  vehicle.transform().setEulerAngles({0, start.yaw, 0});

  std::vector<glm::vec3> path;
  for (const auto& w : generator.GenerateWaypoints(start.gap, ground.transform(), vehicle.transform())) {
    // Positions are copied out because the world and its waypoints go when this function returns.
    if (w) path.push_back(w->transform().position());
  }
  return path;
}

Coverage PathCoverage(const Field& field, const std::vector<glm::vec3>& path, float workingWidth) {
  Coverage out;
  if (field.tileSize <= 0) return out;
  // Rounding down drops a partial tile at the far edge: 25 m of 2 m tiles gives 12 columns.
  const int columns = static_cast<int>(std::floor(field.size.x / field.tileSize));
  const int rows = static_cast<int>(std::floor(field.size.y / field.tileSize));
  const glm::vec2 corner = flat(field.centre) - field.size / 2.0f;
  const float reach = workingWidth / 2;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const glm::vec2 low = corner + field.tileSize * glm::vec2(static_cast<float>(c), static_cast<float>(r));
      const Square tile{low, low + glm::vec2(field.tileSize)};
      ++out.tiles;
      // Points are taken in pairs, 0-1, 2-3 and so on; the stretch between pairs is a turn, and an
      // odd last point is ignored.
      for (std::size_t i = 0; i + 1 < path.size(); i += 2) {
        // Strictly less, so touching is not enough: with a width of 2 the reach is 1, and a tile
        // whose edge is 1 m from the path stays uncovered, while a width of 2.5 reaches 1.25 and
        // covers it. The break keeps a tile from counting twice.
        if (distanceToSquare(tile, flat(path[i]), flat(path[i + 1])) < reach) {
          ++out.covered;
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace aicoverage

#include "game/world/WPManager.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"

#include <glm/geometric.hpp>

#include <cstdlib>
#include <string>

namespace {
// Half the side of the ground plane in its own measure.
constexpr float kHalfPlane = 5;
// Angles closer than this are equal. A vehicle turned exactly between two edges reads a few
// hundred-thousandths of a degree apart from its float rotation, and which edge won would be noise.
constexpr float kSameAngle = 1e-3f;
}  // namespace

std::vector<engine::Ref<engine::Object>> WPManager::GenerateWaypoints(int _gap, engine::Transform& _meshTranform,
                                                                      engine::Transform& VehicleTransform) {
  engine::Object& holder = world().createObject(VehicleTransform.object().name() + "Waypoints");
  WapParent = &holder;
  waypointgap = _gap;
  meshTrasfrom = &_meshTranform.object();
  firstFieldPoint = &VehicleTransform.object();
  if (_gap < 1) engine::logError("{}: waypoint gap {} is below 1; the path gets no rows", object().path(), _gap);
  Generate();
  std::vector<engine::Ref<engine::Object>> path;
  path.reserve(waypoints.size());
  for (const auto& w : waypoints) path.emplace_back(&w->object());
  return path;
}

WPManager::Quad WPManager::MeshBoundary(const engine::Transform& mesh) {
  const glm::vec3 p = mesh.position();
  const glm::vec3 s = mesh.lossyScale();
  const float dx = kHalfPlane * s.x;
  const float dz = kHalfPlane * s.z;
  return {glm::vec3(p.x - dx, p.y, p.z - dz), glm::vec3(p.x + dx, p.y, p.z - dz), glm::vec3(p.x + dx, p.y, p.z + dz),
          glm::vec3(p.x - dx, p.y, p.z + dz)};
}

WPManager::Quad WPManager::Intercepts(const Quad& c, const glm::vec3& v) {
  return {glm::vec3(c[0].x, c[0].y, v.z), glm::vec3(v.x, c[1].y, c[1].z), glm::vec3(c[2].x, c[2].y, v.z),
          glm::vec3(v.x, c[3].y, c[3].z)};
}

void WPManager::Generate() {
  waypoints.clear();
  engine::Transform& car = firstFieldPoint->transform();
  const glm::vec3 v = car.position();
  _meshBoundary = MeshBoundary(meshTrasfrom->transform());
  _intercepts = Intercepts(_meshBoundary, v);

  // The edge the vehicle faces; on equal angles the lower index stays.
  const glm::vec3 forward = car.forward();
  int d = 0;
  float best = engine::angle(_intercepts[0] - v, forward);
  for (int k = 1; k < 4; ++k) {
    const float a = engine::angle(_intercepts[k] - v, forward);
    if (a < best - kSameAngle) {
      best = a;
      d = k;
    }
  }

  const glm::vec3& entry = _intercepts[d];
  const glm::vec3& cornerD = _meshBoundary[d];
  const glm::vec3& cornerNext = _meshBoundary[(d + 1) % 4];
  const glm::vec3& cornerPrev = _meshBoundary[(d + 3) % 4];
  const int toN = engine::roundToInt(glm::distance(entry, cornerD));
  const int toP = engine::roundToInt(glm::distance(entry, cornerPrev));
  const int depth = engine::roundToInt(glm::distance(cornerNext, cornerD));

  // Rows run from the entry point towards the farther corner of the entry edge.
  const bool towardD = toP < toN;
  const int width = towardD ? toN : toP;
  const glm::vec3 w = entry - (towardD ? cornerD : cornerPrev);
  int sign;
  if (w.x != 0) sign = w.x > 0 ? -1 : 1;
  else sign = w.z > 0 ? -1 : 1;

  const int gap = waypointgap >= 1 ? waypointgap : 0;
  CreateWaypoints(width, depth, sign * gap, car, entry);
}

void WPManager::CreateWaypoints(int fieldWidth, int fieldHeight, int wpGap, engine::Transform& startPoint,
                                const glm::vec3& entryPoint) {
  const glm::vec3 start = startPoint.position();
  AddToList(start);
  AddToList(entryPoint);
  // Rows are laid out along the entry waypoint's own axes. It is made unrotated under a holder at
  // the origin, so those are the world's +Z (forward) and +X (right), and it sits at entryPoint.
  glm::vec3 q = entryPoint;
  const glm::vec3 away = start - entryPoint;
  const int rows = wpGap == 0 ? 0 : fieldWidth / std::abs(wpGap);
  const float gap = static_cast<float>(wpGap);
  const float depth = static_cast<float>(fieldHeight);
  // An entry edge along Z steps from row to row along forward and crosses the field along right;
  // an edge along X the other way round.
  const bool edgeAlongZ = away.x != 0;
  const glm::vec3 step = edgeAlongZ ? engine::kForward : engine::kRight;
  const glm::vec3 across = edgeAlongZ ? engine::kRight : engine::kForward;
  float side = (edgeAlongZ ? away.x : away.z) > 0 ? 1.0f : -1.0f;
  for (int row = 0; row < rows; ++row) {
    const glm::vec3 a = q + step * gap;
    AddToList(a);
    const glm::vec3 b = a + across * side * depth;
    AddToList(b);
    q = b;
    side = -side;
  }
}

void WPManager::AddToList(const glm::vec3& position) {
  ++incrmenter;
  engine::Placement placement;
  placement.parent = &WapParent->transform();
  placement.position = position;
  placement.rotation = glm::quat(1, 0, 0, 0);
  engine::Object* copy = engine::spawnTemplate(world(), waypointPrefab.name, placement);
  WPoint* point = copy ? copy->getComponent<WPoint>() : nullptr;
  if (!point) {
    // A path with holes would pair row starts and ends wrongly, so a failed waypoint is left out
    // whole; every waypoint of the path fails alike.
    if (copy) {
      engine::logError("{}: waypoint template '{}' carries no WPoint", object().path(), waypointPrefab.name);
      world().destroy(*copy);
    }
    return;
  }
  copy->setName(copy->name() + std::to_string(incrmenter));
  waypoints.emplace_back(point);
}

void WPManager::describe(engine::Fields& f) { f("waypointPrefab", waypointPrefab); }

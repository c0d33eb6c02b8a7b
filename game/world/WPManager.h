#pragma once
// The scene's one field waypoint generator. For a vehicle standing in a rectangular field it lays
// out a back-and-forth coverage path: the vehicle's own position, the entry point on the field
// edge the vehicle faces, then rows across the field, each one gap further along that edge and
// each running the other way. Every waypoint is a copy of `waypointPrefab` under a holder object
// made for the path ("<vehicle name>Waypoints", a root at the origin), named after the template
// with a running number that never restarts, so names stay unique in the scene. Nothing is
// destroyed here: the caller owns each path's holder.
//
// The field is read from its ground object alone: a 10 × 10 plane around the object's position,
// times its world scale, in the X-Z plane; the rotation is not looked at. Corner k and edge point
// k (the vehicle projected onto edge k) follow this order: edge 0 is the low-X edge, 1 the low-Z
// edge, 2 the high-X edge, 3 the high-Z edge, and edge point k lies between corners k - 1 and k.
//
// Preconditions (not checked; the path is simply wrong otherwise): the vehicle stands inside the
// field, and the ground object is unrotated or turned by 180 degrees.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TemplateRef.h"
#include "game/world/WPoint.h"

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace engine {
class Transform;
}

class WPManager : public engine::Component {
 public:
  using Quad = std::array<glm::vec3, 4>;

  // Settings.
  /// Carries a WPoint.
  engine::TemplateRef waypointPrefab;

  // The last generation.
  std::vector<engine::Ref<WPoint>> waypoints;
  engine::Ref<engine::Object> firstFieldPoint;
  /// Waypoints ever made by this generator; it names them and is never reset.
  int incrmenter = 0;
  engine::Ref<engine::Object> meshTrasfrom;
  engine::Ref<engine::Object> WapParent;
  Quad _intercepts{};
  Quad _meshBoundary{};
  int waypointgap = 0;

  /// The path for the vehicle over the field, in driving order. A gap below 1 cannot make rows:
  /// it is reported and the path holds only the vehicle's position and the entry point.
  std::vector<engine::Ref<engine::Object>> GenerateWaypoints(int _gap, engine::Transform& _meshTranform,
                                                             engine::Transform& VehicleTransform);

  /// The field's corners c0..c3: (-x, -z), (+x, -z), (+x, +z), (-x, +z) around the ground object.
  static Quad MeshBoundary(const engine::Transform& mesh);
  /// The point projected onto each of the four edges of a field with these corners.
  static Quad Intercepts(const Quad& corners, const glm::vec3& point);

  void describe(engine::Fields& f) override;

 private:
  void Generate();
  void CreateWaypoints(int fieldWidth, int fieldHeight, int wpGap, engine::Transform& startPoint,
                       const glm::vec3& entryPoint);
  /// One waypoint at `position`, appended to `waypoints`.
  void AddToList(const glm::vec3& position);
};

#pragma once
// The parameters of a generated primitive mesh, as scene files write them:
//
//   {"shape": "box", "size": {"x": 2, "y": 1, "z": 4}}
//   {"shape": "cylinder", "radius": 0.4, "height": 0.3, "segments": 20}
//   {"shape": "plane", "size": {"x": 10, "y": 0, "z": 10}, "cellsX": 8, "cellsZ": 8}
//
// The shape is a name rather than an enum so files stay readable. Which fields a shape reads:
// box: size; plane: size.x (width) and size.z (depth), cellsX, cellsZ; cylinder and cone: radius,
// height, segments; sphere: radius, segments, rings. An empty shape means no generated mesh.

#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>

namespace engine {

class Fields;

struct MeshShape {
  /// Counts above these are cut down (with a warning): a typo in a file must not ask for a mesh
  /// of a billion vertices.
  static constexpr int kMaxSegments = 256;
  static constexpr int kMaxCells = 512;

  std::string shape;
  glm::vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 1;
  int segments = 24;
  int rings = 16;
  int cellsX = 1;
  int cellsZ = 1;

  static MeshShape box(const glm::vec3& size);
  static MeshShape plane(float width, float depth, int cellsX = 1, int cellsZ = 1);
  static MeshShape cylinder(float radius, float height, int segments = 24);
  static MeshShape sphere(float radius, int segments = 24, int rings = 16);
  static MeshShape cone(float radius, float height, int segments = 24);

  bool empty() const { return shape.empty(); }
  /// The mesh these parameters describe. Nothing for an empty shape; nothing, with `problem` set,
  /// for an unknown shape name or sizes that are not finite numbers. Negative sizes are used as
  /// their magnitude and oversized counts are cut down, both noted in `problem` too.
  std::optional<Mesh> build(std::string& problem) const;

  /// Equal, with sizes compared by their bits (see BitEqual.h).
  bool sameAs(const MeshShape& other) const;

  void describe(Fields& f);
  friend bool operator==(const MeshShape&, const MeshShape&) = default;
};

}  // namespace engine

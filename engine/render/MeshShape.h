#pragma once
// The parameters of a generated primitive mesh, as scene files write them:
//
//   {"shape": "box", "size": {"x": 2, "y": 1, "z": 4}}
//   {"shape": "cylinder", "radius": 0.4, "height": 0.3, "segments": 20}
//   {"shape": "plane", "size": {"x": 10, "y": 0, "z": 10}, "cellsX": 8, "cellsZ": 8}
//   {"shape": "parts", "parts": [{"shape": "box", "size": {...}, "position": {...}, "subMesh": 0},
//                                {"shape": "cylinder", ..., "rotation": {"x": 0, "y": 0, "z": 90}, "subMesh": 1}]}
//
// The shape is a name rather than an enum so files stay readable. Which fields a shape reads:
// box: size; plane: size.x (width) and size.z (depth), cellsX, cellsZ; cylinder and cone: radius,
// height, segments; sphere: radius, segments, rings; parts: parts. An empty shape means no
// generated mesh.
//
// "parts" puts several primitives into one mesh, each turned (Euler degrees) and moved into
// place and drawn with the material of its sub-mesh: a body with all its painted panels in one
// sub-mesh recolours as a whole with one material. A part is a primitive, not parts again.

#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Fields;
struct MeshPart;

struct MeshShape {
  /// Counts above these are cut down (with a warning): a typo in a file must not ask for a mesh
  /// of a billion vertices.
  static constexpr int kMaxSegments = 256;
  static constexpr int kMaxCells = 512;
  /// Sub-mesh indices of parts above this are cut down: each sub-mesh is a list of its own.
  static constexpr int kMaxSubMesh = 15;

  std::string shape;
  glm::vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 1;
  int segments = 24;
  int rings = 16;
  int cellsX = 1;
  int cellsZ = 1;
  /// The pieces of a "parts" shape.
  std::vector<MeshPart> parts;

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

 private:
  std::optional<Mesh> buildParts(std::string& problem) const;
};

/// One piece of a "parts" shape: a primitive, its place in the mesh and its sub-mesh.
struct MeshPart {
  MeshShape shape;
  glm::vec3 position{0, 0, 0};
  /// Euler angles in degrees, applied as transforms apply them.
  glm::vec3 rotation{0, 0, 0};
  int subMesh = 0;

  bool sameAs(const MeshPart& other) const;
  /// The shape's fields, then position, rotation and subMesh, side by side in one entry.
  void describe(Fields& f);
  friend bool operator==(const MeshPart&, const MeshPart&) = default;
};

}  // namespace engine

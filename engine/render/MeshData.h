#pragma once
// A mesh as data files write it: per-vertex lists and one triangle list, for assets that carry a
// mesh, or only some per-vertex streams of one (saved vertex colours with no positions):
//
//   {"positions": [], "colours": [{"r": 0.3, "g": 0.5, "b": 0.2, "a": 1}, ...]}
//
// Lists left empty stay empty in the mesh built from it.

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Fields;

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<Color> colours;
  std::vector<std::uint32_t> indices;

  /// A mesh holding these lists (check its problem() when the lists may not fit together).
  Mesh toMesh() const;

  void describe(Fields& f);
};

}  // namespace engine

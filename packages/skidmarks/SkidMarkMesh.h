#pragma once
// Skid-mark strips as plain triangle data, for whichever renderer draws them: four vertices and
// two triangles per drawn segment, fronts facing along the ground normal.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace skidmarks {

struct SkidMarkMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  /// u runs 0 to 1 across the mark (left to right), v 0 to 1 along a segment.
  std::vector<glm::vec2> uvs;
  /// The mark colour, with the point's intensity as alpha.
  std::vector<glm::vec4> colours;
  /// Three per triangle.
  std::vector<std::uint32_t> indices;

  void clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colours.clear();
    indices.clear();
  }
};

}  // namespace skidmarks

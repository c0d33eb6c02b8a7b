/*
 * Copies the lists of a data file into a Mesh through its setters, unpacking each colour into a
 * vec4 on the way.
 */
#include "engine/render/MeshData.h"

#include "engine/reflect/Fields.h"

namespace engine {

Mesh MeshData::toMesh() const {
  Mesh mesh;
  mesh.setPositions(positions);
  mesh.setNormals(normals);
  mesh.setUvs(uvs);
  std::vector<glm::vec4> c;
  c.reserve(colours.size());
  for (const Color& colour : colours) c.emplace_back(colour.r, colour.g, colour.b, colour.a);
  mesh.setColours(std::move(c));
  // Without indices the mesh keeps zero sub-meshes rather than one empty one.
  if (!indices.empty()) mesh.setIndices(indices);
  return mesh;
}

void MeshData::describe(Fields& f) {
  f("positions", positions);
  f("normals", normals);
  f("uvs", uvs);
  f("colours", colours);
  f("indices", indices);
}

}  // namespace engine

/*
 * Turns shape parameters into a mesh, correcting bad values where it can and describing the
 * corrections in a problem string. build() picks a MeshFactory primitive by shape name; a "parts"
 * shape goes to buildParts(), which calls build() again for its pieces and merges the results into
 * one vertex list with an index list per sub-mesh. A mesh can therefore come back together with a
 * non-empty problem, so callers must look at both. sameAs() lets an owner tell whether a rebuild
 * is needed.
 */
#include "engine/render/MeshShape.h"

#include "engine/core/Math.h"
#include "engine/reflect/Fields.h"
#include "engine/render/BitEqual.h"
#include "engine/render/MeshFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Appends to a problem sentence without losing what was said before.
void note(std::string& problem, const std::string& text) {
  if (!problem.empty()) problem += "; ";
  problem += text;
}

// Yields the size without its sign: -2 becomes 2, with a note. NaN never gets here, as build()
// refuses it first.
float magnitude(float value, const char* name, std::string& problem) {
  if (value >= 0) return value;
  note(problem, fmt::format("{} {} is negative, {} used", name, value, -value));
  return -value;
}

// Limits only the upper end: 300 segments become 256, while -5 passes through and MeshFactory
// raises it to 3.
int capped(int value, int most, const char* name, std::string& problem) {
  if (value <= most) return value;
  note(problem, fmt::format("{} {} is more than {}, {} used", name, value, most, most));
  return most;
}

}  // namespace

MeshShape MeshShape::box(const glm::vec3& size) {
  MeshShape s;
  s.shape = "box";
  s.size = size;
  return s;
}

MeshShape MeshShape::plane(float width, float depth, int cellsX, int cellsZ) {
  MeshShape s;
  s.shape = "plane";
  s.size = {width, 0, depth};
  s.cellsX = cellsX;
  s.cellsZ = cellsZ;
  return s;
}

MeshShape MeshShape::cylinder(float radius, float height, int segments) {
  MeshShape s;
  s.shape = "cylinder";
  s.radius = radius;
  s.height = height;
  s.segments = segments;
  return s;
}

MeshShape MeshShape::sphere(float radius, int segments, int rings) {
  MeshShape s;
  s.shape = "sphere";
  s.radius = radius;
  s.segments = segments;
  s.rings = rings;
  return s;
}

MeshShape MeshShape::cone(float radius, float height, int segments) {
  MeshShape s;
  s.shape = "cone";
  s.radius = radius;
  s.height = height;
  s.segments = segments;
  return s;
}

std::optional<Mesh> MeshShape::build(std::string& problem) const {
  problem.clear();
  if (shape.empty()) return std::nullopt;
  // Covers fields the shape may not read, so a box with an infinite radius is refused too.
  const bool finite = std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) && std::isfinite(radius) &&
                      std::isfinite(height);
  if (!finite) {
    problem = "sizes must be finite numbers";
    return std::nullopt;
  }
  auto seg = [&] { return capped(segments, kMaxSegments, "segments", problem); };
  if (shape == "box") {
    return MeshFactory::box({magnitude(size.x, "size.x", problem), magnitude(size.y, "size.y", problem),
                             magnitude(size.z, "size.z", problem)});
  }
  if (shape == "plane") {
    return MeshFactory::plane(magnitude(size.x, "size.x", problem), magnitude(size.z, "size.z", problem),
                              capped(cellsX, kMaxCells, "cellsX", problem), capped(cellsZ, kMaxCells, "cellsZ", problem));
  }
  if (shape == "cylinder") {
    return MeshFactory::cylinder(magnitude(radius, "radius", problem), magnitude(height, "height", problem), seg());
  }
  if (shape == "sphere") {
    return MeshFactory::sphere(magnitude(radius, "radius", problem), seg(), capped(rings, kMaxSegments, "rings", problem));
  }
  if (shape == "cone") {
    return MeshFactory::cone(magnitude(radius, "radius", problem), magnitude(height, "height", problem), seg());
  }
  if (shape == "parts") return buildParts(problem);
  problem = fmt::format("unknown shape '{}' (known: box, plane, cylinder, sphere, cone, parts)", shape);
  return std::nullopt;
}

// With no usable parts the result is still a mesh, holding one empty sub-mesh, rather than
// nothing.
std::optional<Mesh> MeshShape::buildParts(std::string& problem) const {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::vector<std::uint32_t>> subMeshes(1);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const MeshPart& part = parts[i];
    // Stops nesting at one level, so build() and buildParts() cannot recurse further.
    if (part.shape.shape == "parts") {
      note(problem, fmt::format("part {} holds parts, which a part cannot; left out", i));
      continue;
    }
    std::string trouble;
    std::optional<Mesh> piece = part.shape.build(trouble);
    if (!trouble.empty()) note(problem, fmt::format("part {}: {}", i, trouble));
    // A part with an empty shape is skipped without a note; a corrected one has both trouble text
    // and a piece.
    if (!piece) continue;
    int target = part.subMesh;
    if (target < 0 || target > kMaxSubMesh) {
      // For example, 20 becomes 15 and -1 becomes 0.
      const int used = std::clamp(target, 0, kMaxSubMesh);
      note(problem, fmt::format("part {}: subMesh {} is outside 0..{}, {} used", i, target, kMaxSubMesh, used));
      target = used;
    }
    const glm::quat turn = eulerToQuat(part.rotation);
    // Taken before this part's vertices are appended, because its indices count from 0: after one
    // box of 24 vertices, index 3 of the next part becomes 27.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (const glm::vec3& p : piece->positions()) positions.push_back(part.position + turn * p);
    // Directions are turned but not moved; adding the position would spoil them.
    for (const glm::vec3& n : piece->normals()) normals.push_back(turn * n);
    uvs.insert(uvs.end(), piece->uvs().begin(), piece->uvs().end());
    // Skipped numbers become empty lists: a lone part with subMesh 3 gives four sub-meshes, so the
    // part keeps its material's slot.
    if (static_cast<std::size_t>(target) >= subMeshes.size()) subMeshes.resize(static_cast<std::size_t>(target) + 1);
    auto& indices = subMeshes[static_cast<std::size_t>(target)];
    for (std::uint32_t index : piece->indices()) indices.push_back(base + index);
  }
  Mesh mesh;
  mesh.name = "parts";
  mesh.setPositions(std::move(positions));
  mesh.setNormals(std::move(normals));
  mesh.setUvs(std::move(uvs));
  for (std::size_t s = 0; s < subMeshes.size(); ++s) mesh.setIndices(std::move(subMeshes[s]), s);
  return mesh;
}

// Recurses through MeshPart::sameAs. Comparing bits makes a NaN size equal to itself, so
// MeshRenderer does not rebuild and warn on every access.
bool MeshShape::sameAs(const MeshShape& o) const {
  if (parts.size() != o.parts.size()) return false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i].sameAs(o.parts[i])) return false;
  }
  return shape == o.shape && bitEqual(size, o.size) && bitEqual(radius, o.radius) && bitEqual(height, o.height) &&
         segments == o.segments && rings == o.rings && cellsX == o.cellsX && cellsZ == o.cellsZ;
}

bool MeshPart::sameAs(const MeshPart& o) const {
  return shape.sameAs(o.shape) && bitEqual(position, o.position) && bitEqual(rotation, o.rotation) &&
         subMesh == o.subMesh;
}

void MeshPart::describe(Fields& f) {
  shape.describe(f);
  f("position", position);
  f("rotation", rotation);
  f("subMesh", subMesh);
}

void MeshShape::describe(Fields& f) {
  f("shape", shape);
  f("size", size);
  f("radius", radius);
  f("height", height);
  f("segments", segments);
  f("rings", rings);
  f("cellsX", cellsX);
  f("cellsZ", cellsZ);
  f("parts", parts);
}

}  // namespace engine

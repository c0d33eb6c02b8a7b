/*
 * Holds a mesh's vertex streams and its triangle lists, one per sub-mesh, and counts changes to
 * them. Two counters tell a renderer what to upload again: one for geometry, one for colours, so a
 * repaint stays cheap. Setters accept data in any order and do not validate it; problem() checks
 * the whole when asked and remembers the answer until the geometry counter moves.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

namespace engine {

// The GPU copy and the revision counters are left out, so the new mesh starts without an upload of
// its own.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions_(other.positions_),
      normals_(other.normals_),
      uvs_(other.uvs_),
      colours_(other.colours_),
      override_(other.override_),
      hasOverride_(other.hasOverride_),
      subMeshes_(other.subMeshes_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    // Copying first means that running out of memory here leaves this mesh untouched.
    Mesh copy(other);
    // Counts on from this mesh's own revisions, not the other's: at 7 it becomes 8, so the GPU
    // copy kept below is seen as out of date.
    copy.geometryRevision_ = geometryRevision_ + 1;
    copy.colourRevision_ = colourRevision_ + 1;
    copy.gpu_ = std::move(gpu_);
    *this = std::move(copy);
  }
  return *this;
}

void Mesh::geometryChanged() { ++geometryRevision_; }

void Mesh::setPositions(std::vector<glm::vec3> positions) {
  positions_ = std::move(positions);
  geometryChanged();
  ++colourRevision_;  // an override that matched the old vertex count may no longer apply
}

void Mesh::setNormals(std::vector<glm::vec3> normals) {
  normals_ = std::move(normals);
  geometryChanged();
}

void Mesh::setUvs(std::vector<glm::vec2> uvs) {
  uvs_ = std::move(uvs);
  geometryChanged();
}

void Mesh::setColours(std::vector<glm::vec4> colours) {
  const bool countChanged = colours.size() != colours_.size();
  colours_ = std::move(colours);
  ++colourRevision_;
  // The colour count is part of what problem() checks; a repaint of the same vertices leaves the
  // geometry alone, so a renderer uploads only the colours again.
  if (countChanged) geometryChanged();
}

void Mesh::setColour(std::size_t index, const glm::vec4& colour) {
  if (index >= colours_.size()) return;
  colours_[index] = colour;
  ++colourRevision_;
}

void Mesh::setSubMeshCount(std::size_t count) {
  subMeshes_.resize(count);
  geometryChanged();
}

void Mesh::setIndices(std::vector<std::uint32_t> indices, std::size_t subMesh) {
  // Setting sub-mesh 2 on a mesh that has one also creates an empty sub-mesh 1.
  if (subMesh >= subMeshes_.size()) subMeshes_.resize(subMesh + 1);
  subMeshes_[subMesh] = std::move(indices);
  geometryChanged();
}

const std::vector<std::uint32_t>& Mesh::indices(std::size_t subMesh) const {
  // Static, so the reference returned for a sub-mesh that does not exist stays valid.
  static const std::vector<std::uint32_t> kNone;
  return subMesh < subMeshes_.size() ? subMeshes_[subMesh] : kNone;
}

std::size_t Mesh::indexCount() const {
  std::size_t n = 0;
  for (const auto& s : subMeshes_) n += s.size();
  return n;
}

// The length is not checked here; effectiveColours() passes over an override until it matches the
// vertex count.
void Mesh::setColourOverride(std::vector<glm::vec4> colours) {
  override_ = std::move(colours);
  hasOverride_ = true;
  ++colourRevision_;
}

void Mesh::clearColourOverride() {
  // Returning early spares an upload when there is nothing to clear.
  if (!hasOverride_) return;
  override_.clear();
  hasOverride_ = false;
  ++colourRevision_;
}

const std::vector<glm::vec4>& Mesh::effectiveColours() const {
  if (hasOverride_ && override_.size() == positions_.size()) return override_;
  return colours_;
}

// Sums the face normals around each vertex, then scales the sums to length 1. Triangles with an
// index out of range are skipped, as this may run before problem() has been consulted.
void Mesh::recalculateNormals() {
  std::vector<glm::vec3> normals(positions_.size(), glm::vec3(0));
  for (const auto& list : subMeshes_) {
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      std::uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
      if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) continue;
      // Unnormalised, so larger triangles weigh more.
      glm::vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  }
  for (glm::vec3& n : normals) {
    float len = glm::length(n);
    // Vertices in no triangle, or only in flat ones, have a zero sum; they point up instead of
    // dividing by zero.
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  }
  setNormals(std::move(normals));
}

// True once per geometry revision, so a caller that draws a broken mesh every frame can log it
// once.
bool Mesh::firstReportOfProblem() const {
  if (reportedRevision_ == geometryRevision_) return false;
  reportedRevision_ = geometryRevision_;
  return true;
}

const std::optional<std::string>& Mesh::problem() const {
  if (checkedRevision_ == geometryRevision_) return problem_;
  checkedRevision_ = geometryRevision_;
  problem_.reset();
  std::size_t n = positions_.size();
  auto sizeMismatch = [&](const char* what, std::size_t count) {
    // An empty stream counts as absent, not wrong. A later mismatch overwrites an earlier one, so
    // bad normals and bad colours together report the colours.
    if (count != 0 && count != n) problem_ = fmt::format("{} {} for {} positions", count, what, n);
  };
  sizeMismatch("normals", normals_.size());
  sizeMismatch("texture coordinates", uvs_.size());
  sizeMismatch("colours", colours_.size());
  if (problem_) return problem_;
  for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
    const auto& list = subMeshes_[s];
    if (list.size() % 3 != 0) {
      problem_ = fmt::format("sub-mesh {} has {} indices, not whole triangles", s, list.size());
      return problem_;
    }
    for (std::uint32_t i : list) {
      // With 4 vertices the valid indices are 0 to 3, so index 4 is reported as "vertex 4 of 4".
      if (i >= n) {
        problem_ = fmt::format("sub-mesh {} refers to vertex {} of {}", s, i, n);
        return problem_;
      }
    }
  }
  return problem_;
}

}  // namespace engine

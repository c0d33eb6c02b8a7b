#pragma once
// Triangle mesh data: per-vertex positions, normals, texture coordinates and colours, and index
// lists split into sub-meshes so each can be drawn with its own material. A renderer uploads it on
// first use and again whenever it changed.
//
// Winding: a triangle's front is the side from which its corners run clockwise; in this engine's
// left-handed world that makes cross(b - a, c - a) point out of the front face.
//
// The colour override is a second colour stream that, while set, replaces the vertex colours
// without touching them: a caller that repaints parts of a mesh (field tiles) keeps the original
// colours to return to. Only colours are re-uploaded when it changes.

#include "engine/render/GpuData.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  /// Copies the data, not the GPU copy: the copy uploads its own.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  Mesh(Mesh&&) noexcept = default;
  Mesh& operator=(Mesh&&) noexcept = default;
  ~Mesh() = default;

  std::string name;

  const std::vector<glm::vec3>& positions() const { return positions_; }
  /// Empty, or one per position.
  const std::vector<glm::vec3>& normals() const { return normals_; }
  /// Empty, or one per position.
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  /// Empty (all white), or one per position; multiplied with the material colour.
  const std::vector<glm::vec4>& colours() const { return colours_; }

  void setPositions(std::vector<glm::vec3> positions);
  void setNormals(std::vector<glm::vec3> normals);
  void setUvs(std::vector<glm::vec2> uvs);
  void setColours(std::vector<glm::vec4> colours);
  /// Changes one vertex colour; ignored for an index past the colours the mesh has.
  void setColour(std::size_t index, const glm::vec4& colour);

  std::size_t vertexCount() const { return positions_.size(); }

  /// Sets the number of sub-meshes; new ones start empty, dropped ones lose their indices.
  void setSubMeshCount(std::size_t count);
  std::size_t subMeshCount() const { return subMeshes_.size(); }
  /// Triangle list of one sub-mesh (three indices per triangle); grows the sub-mesh count if needed.
  void setIndices(std::vector<std::uint32_t> indices, std::size_t subMesh = 0);
  /// Empty for a sub-mesh that does not exist.
  const std::vector<std::uint32_t>& indices(std::size_t subMesh = 0) const;
  std::size_t indexCount() const;

  void setColourOverride(std::vector<glm::vec4> colours);
  void clearColourOverride();
  bool hasColourOverride() const { return hasOverride_; }
  const std::vector<glm::vec4>& colourOverride() const { return override_; }
  /// The colours a renderer draws with: the override while it is set and has one colour per
  /// vertex, else the vertex colours (which may be empty, meaning white).
  const std::vector<glm::vec4>& effectiveColours() const;

  /// Recomputes smooth normals from the triangles (area-weighted), for generated meshes.
  void recalculateNormals();

  /// Null when the data is consistent, else a sentence saying what is wrong (sizes that differ,
  /// an index past the last vertex, an index list that is not whole triangles). Checked once per
  /// change, so calling it every frame is cheap.
  const std::optional<std::string>& problem() const;

  /// For renderers: true the first time it is asked after each change, so a broken mesh is
  /// reported once rather than every frame it stays broken.
  bool firstReportOfProblem() const;

  /// Changes of positions, normals, UVs or indices.
  std::uint64_t geometryRevision() const { return geometryRevision_; }
  /// Changes of the colours a renderer draws with.
  std::uint64_t colourRevision() const { return colourRevision_; }

  /// For renderer backends: the GPU copy, or null before the first upload.
  GpuData* gpuData() const { return gpu_.get(); }
  void setGpuData(std::unique_ptr<GpuData> data) const { gpu_ = std::move(data); }

 private:
  void geometryChanged();

  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec4> colours_;
  std::vector<glm::vec4> override_;
  bool hasOverride_ = false;
  std::vector<std::vector<std::uint32_t>> subMeshes_;
  std::uint64_t geometryRevision_ = 1;
  std::uint64_t colourRevision_ = 1;
  mutable std::uint64_t checkedRevision_ = 0;
  mutable std::optional<std::string> problem_;
  mutable std::uint64_t reportedRevision_ = 0;
  mutable std::unique_ptr<GpuData> gpu_;
};

}  // namespace engine

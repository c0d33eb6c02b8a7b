#pragma once
// A static triangle mesh: ground, terrain, field surfaces. It keeps the mesh's texture coordinates
// so a ray hit can say where on the texture it landed (painting worked ground).
//
// Static only: under a RigidBody it is reported once and stays static, since a concave mesh
// cannot be a moving body's shape. `center` offsets the whole mesh.
//
// Scene files and copies carry the data as the fields positions, indices and uvs; code that
// changes it at run time goes through setMesh, which tells the physics to rebuild.

#include "engine/physics/Collider.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class MeshCollider : public Collider {
 public:
  /// Positions in the object's local space, three indices per triangle, and either no texture
  /// coordinates or one per position. Data that does not fit together is reported and ignored.
  void setMesh(std::vector<glm::vec3> positions, std::vector<std::uint32_t> indices, std::vector<glm::vec2> uvs = {});

  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  /// Counts setMesh calls, so the physics rebuilds only when the data changed.
  std::uint64_t revision() const { return revision_; }

  ShapeDesc shape() const override;
  void onFieldsWritten() override;
  void describe(Fields& f) override;

 private:
  std::vector<glm::vec3> positions_;
  std::vector<std::uint32_t> indices_;
  std::vector<glm::vec2> uvs_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine

#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::setMesh(std::vector<glm::vec3> positions, std::vector<std::uint32_t> indices,
                           std::vector<glm::vec2> uvs) {
  positions_ = std::move(positions);
  indices_ = std::move(indices);
  uvs_ = std::move(uvs);
  ++revision_;
}

ShapeDesc MeshCollider::shape() const { return {.kind = ShapeDesc::Kind::Mesh, .revision = revision_}; }

}  // namespace engine

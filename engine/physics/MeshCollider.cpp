#include "engine/physics/MeshCollider.h"

#include "engine/reflect/Fields.h"
namespace engine {

void MeshCollider::setMesh(std::vector<glm::vec3> positions, std::vector<std::uint32_t> indices,
                           std::vector<glm::vec2> uvs) {
  positions_ = std::move(positions);
  indices_ = std::move(indices);
  uvs_ = std::move(uvs);
  ++revision_;
  markChanged();
}

void MeshCollider::onFieldsWritten() {
  // The data came in through the fields, not setMesh: it is new data all the same.
  ++revision_;
  Collider::onFieldsWritten();
}

ShapeDesc MeshCollider::shape() const { return {.kind = ShapeDesc::Kind::Mesh, .revision = revision_}; }


void MeshCollider::describe(Fields& f) {
  Collider::describe(f);
  f("positions", positions_);
  f("indices", indices_);
  f("uvs", uvs_);
}

}  // namespace engine

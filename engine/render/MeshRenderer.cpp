/*
 * Keeps a live mesh and material list in step with the settings, rebuilding lazily when someone
 * asks. refresh() compares the settings with the copies last built from and remakes the mesh or
 * the materials, each independently. The accessors and setters for both call it first, so pending
 * settings are applied before anything is read or replaced. The instanced flags must stay as long
 * as the material list, and cached bounds follow the mesh pointer and its geometry revision.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"

#include <algorithm>

namespace engine {

void MeshRenderer::problem(std::string_view what, const std::string& text) const {
  logWarning("MeshRenderer on '{}': {}: {}", object().path(), what, text);
}

void MeshRenderer::refresh() {
  if (!meshShape.sameAs(builtShape_)) {
    // Recorded before building, so a shape that fails is reported once, not on each call.
    builtShape_ = meshShape;
    std::string trouble;
    std::optional<Mesh> made = meshShape.build(trouble);
    if (!trouble.empty()) problem("mesh", trouble);
    mesh_ = made ? std::make_shared<Mesh>(std::move(*made)) : nullptr;
    // The cache key is a raw pointer that may now dangle; a later mesh at the same address with an
    // equal revision would pass for the cached one.
    boundsMesh_ = nullptr;
  }
  const bool sameMaterials = std::equal(materialSettings.begin(), materialSettings.end(), builtMaterials_.begin(),
                                        builtMaterials_.end(), [](const auto& a, const auto& b) { return a.sameAs(b); });
  if (!sameMaterials) {
    builtMaterials_ = materialSettings;
    materials_.clear();
    for (std::size_t i = 0; i < materialSettings.size(); ++i) {
      std::string trouble;
      materials_.push_back(materialSettings[i].make(trouble));
      if (!trouble.empty()) problem(fmt::format("materials[{}]", i), trouble);
    }
    // Freshly made materials count as shared, so materials() still clones them once.
    instanced_.assign(materials_.size(), 0);
    warnedNoMaterial_ = false;
  }
}

const std::shared_ptr<Mesh>& MeshRenderer::mesh() {
  refresh();
  return mesh_;
}

void MeshRenderer::setMesh(std::shared_ptr<Mesh> mesh) {
  // Applies pending settings now; otherwise the next refresh() would build from them and overwrite
  // the mesh given here.
  refresh();
  mesh_ = std::move(mesh);
  boundsMesh_ = nullptr;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::sharedMaterials() {
  refresh();
  return materials_;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() {
  refresh();
  return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  refresh();
  materials_ = std::move(materials);
  instanced_.assign(materials_.size(), 0);
  warnedNoMaterial_ = false;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
  refresh();
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    instanced_.push_back(0);
  } else {
    materials_[0] = std::move(material);
    instanced_[0] = 0;
  }
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  refresh();
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (instanced_[i] || !materials_[i]) continue;
    materials_[i] = materials_[i]->clone();
    instanced_[i] = 1;
  }
  return materials_;
}

Material& MeshRenderer::material() {
  refresh();
  if (materials_.empty()) {
    materials_.push_back(nullptr);
    instanced_.push_back(0);
  }
  if (!materials_[0]) {
    materials_[0] = std::make_shared<Material>();
    instanced_[0] = 1;
  }
  // Goes through materials(), which clones every shared slot, not just the first; a default made
  // above is already marked as owned.
  return *materials()[0];
}

BoundingSphere MeshRenderer::worldBounds() {
  refresh();
  if (!mesh_) return {transform().position(), 0};
  if (boundsMesh_ != mesh_.get() || boundsRevision_ != mesh_->geometryRevision()) {
    localBounds_ = BoundingSphere::of(*mesh_);
    boundsMesh_ = mesh_.get();
    boundsRevision_ = mesh_->geometryRevision();
  }
  return localBounds_.transformed(meshToWorld());
}

glm::mat4 MeshRenderer::meshToWorld() const { return worldSpace ? glm::mat4(1) : transform().localToWorld(); }

void MeshRenderer::describe(Fields& f) {
  meshShape.describe(f);
  f("materials", materialSettings);
  f("worldSpace", worldSpace);
  f("castShadows", castShadows);
  f("receiveShadows", receiveShadows);
}

}  // namespace engine

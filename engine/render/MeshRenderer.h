#pragma once
// Draws a mesh at its object's placement with one material per sub-mesh.
//
// Settings (what scene files say) and the live mesh and materials are kept apart: the mesh is
// generated from `meshShape` and the materials made from `materialSettings`, and they are made
// again whenever those settings differ from what the live ones were made from. Code may also set
// a mesh or materials directly; those stay until the settings they replace next change. Copies
// of an object carry the settings, so a copy makes its own mesh and materials.
//
// Materials follow the usual shared / instance split. sharedMaterials() are the materials as
// given, possibly used by other renderers too: changing one shows everywhere it is used.
// materials() and material() first give this renderer its own copy of each shared material
// (once; later calls return the same copies), so changing those affects this object alone.
//
// A generated mesh belongs to this renderer alone, so repainting it through its colour
// override (mesh()->setColourOverride) changes only this object.

#include "engine/core/Component.h"
#include "engine/render/BoundingSphere.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialSettings.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
 public:
  // Settings, configured by scene content.
  MeshShape meshShape;
  /// One per sub-mesh, in order (generated shapes have one sub-mesh).
  std::vector<MaterialSettings> materialSettings;
  /// The mesh's vertices are world positions (marks laid on the ground as a machine passes): it
  /// is drawn where they are, whatever the object's placement.
  bool worldSpace = false;
  /// Whether the sun's shadow map holds this mesh (transparent sub-meshes never cast). Flat
  /// ground that nothing lies under, and marks on it, turn it off: they only cost the shadow pass.
  bool castShadows = true;
  /// Whether the mesh is darkened where the shadow map says the sun is hidden.
  bool receiveShadows = true;

  /// The mesh drawn, or null when there is none.
  const std::shared_ptr<Mesh>& mesh();
  /// Draws `mesh` (which others may share) instead of the generated one.
  void setMesh(std::shared_ptr<Mesh> mesh);

  const std::vector<std::shared_ptr<Material>>& sharedMaterials();
  /// The first shared material, or null.
  std::shared_ptr<Material> sharedMaterial();
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// Replaces the first material (adding a slot when there is none), shared as given.
  void setSharedMaterial(std::shared_ptr<Material> material);
  /// This renderer's own copies of its materials, made on first use.
  const std::vector<std::shared_ptr<Material>>& materials();
  /// This renderer's own copy of its first material; a default lit material is made when there
  /// is none.
  Material& material();

  /// The world-space sphere that holds the mesh as placed now (radius 0 without a mesh).
  BoundingSphere worldBounds();
  /// Where the mesh's own coordinates are placed in the world: the object's placement, or none
  /// for a world-space mesh.
  glm::mat4 meshToWorld() const;

  void describe(Fields& f) override;

 private:
  friend class RenderSystem;
  void refresh();
  void problem(std::string_view what, const std::string& text) const;

  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  // Parallel to materials_: 1 where the slot holds this renderer's own copy.
  std::vector<std::uint8_t> instanced_;
  MeshShape builtShape_;
  std::vector<MaterialSettings> builtMaterials_;
  BoundingSphere localBounds_;
  const Mesh* boundsMesh_ = nullptr;
  std::uint64_t boundsRevision_ = 0;
  bool warnedNoMaterial_ = false;
};

}  // namespace engine

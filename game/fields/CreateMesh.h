#pragma once
// Hands per-vertex data painted before run time to its object's mesh renderer at start-up: the
// stream mesh's vertex colours replace those of the rendered mesh (the renderer's colour
// override) until another stream mesh, or none, is handed over. The stream comes from SavedMesh
// when it names an asset, else from m_AdditionalVertexStreamMesh as code set it.
//
// The colours are taken as they are at hand-over; the override shows only while the stream has
// one colour per vertex of the rendered mesh (a mismatch is logged and the mesh's own colours
// show). Keep it off objects whose vertex colours a kr_Surface paints: the override would hide
// the paint.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/AssetRef.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {
class MeshRenderer;
}

class CreateMesh : public engine::Component {
 public:
  /// The object's renderer, found on first use and again whenever the one kept is gone.
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  /// The per-vertex data mesh in use.
  std::shared_ptr<engine::Mesh> m_AdditionalVertexStreamMesh;
  /// A MeshSaved asset file holding the stream.
  engine::AssetRef SavedMesh;

  /// Makes `mesh` the renderer's stream; an empty or missing mesh removes the stream.
  void SetAdditionalVertexStreamsMesh(std::shared_ptr<engine::Mesh> mesh);

  void onStart() override;
  void describe(engine::Fields& f) override;

 private:
  engine::MeshRenderer* renderer();
};

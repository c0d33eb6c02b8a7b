/*
 * Gives the drawn mesh a set of replacement vertex colours. At start, the mesh built from the
 * SavedMesh asset, or else the one set by code, goes through the public setter, which passes its
 * colours on. The override sits on the drawn mesh, not on this component.
 */
#include "game/fields/CreateMesh.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "game/fields/MeshSaved.h"

engine::MeshRenderer* CreateMesh::renderer() {
  if (!_meshRenderer) _meshRenderer.reset(getComponent<engine::MeshRenderer>());
  return _meshRenderer.get();
}

void CreateMesh::onStart() {
  if (!SavedMesh.empty()) {
    const auto* library = world().subsystem<engine::AssetLibrary>();
    std::optional<MeshSaved> saved = library ? MeshSaved::Load(*library, SavedMesh) : std::nullopt;
    // A failed load leaves the stream set by code in place, and the hand-over below uses that.
    if (saved) m_AdditionalVertexStreamMesh = std::make_shared<engine::Mesh>(saved->additionalVertexStreams.toMesh());
  }
  SetAdditionalVertexStreamsMesh(m_AdditionalVertexStreamMesh);
}

void CreateMesh::SetAdditionalVertexStreamsMesh(std::shared_ptr<engine::Mesh> mesh) {
  // Stored before the renderer is looked up, so the stream is kept even when there is no mesh to
  // colour.
  m_AdditionalVertexStreamMesh = std::move(mesh);
  engine::MeshRenderer* r = renderer();
  const std::shared_ptr<engine::Mesh> drawn = r ? r->mesh() : nullptr;
  if (!drawn) {
    engine::logWarning("{}: CreateMesh has no rendered mesh to hand the stream to", object().path());
    return;
  }
  const engine::Mesh* stream = m_AdditionalVertexStreamMesh.get();
  if (!stream || stream->colours().empty()) {
    drawn->clearColourOverride();
    return;
  }
  if (stream->colours().size() != drawn->vertexCount()) {
    engine::logWarning("{}: the stream has {} colours for {} vertices; the mesh's own colours show", object().path(),
                       stream->colours().size(), drawn->vertexCount());
  }
  drawn->setColourOverride(stream->colours());
}

void CreateMesh::describe(engine::Fields& f) { f("SavedMesh", SavedMesh); }

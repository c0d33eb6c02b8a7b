#include "game/fields/kr_Surface.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

void kr_Surface::ChangeWholeColor(const engine::Color& col) {
  engine::MeshRenderer* renderer = getComponent<engine::MeshRenderer>();
  mesh = renderer ? renderer->mesh() : nullptr;
  if (!mesh) {
    engine::logWarning("{}: kr_Surface has no mesh to colour", object().path());
    return;
  }
  vertices = mesh->positions();
  colors.assign(vertices.size(), col);
  std::vector<glm::vec4> stream(colors.size(), glm::vec4(col.r, col.g, col.b, col.a));
  mesh->setColourOverride(std::move(stream));
}

void kr_Surface::describe(engine::Fields& f) {
  f("Tile_ID", Tile_ID);
  f("point", point);
}

/*
 * Keeps one colour per mesh vertex and mirrors each change into the mesh that is drawn. Colours
 * arrive either from the scene file, checked against the mesh by ready(), or from
 * ChangeWholeColor, which sizes them itself. Spot painting goes through ready() first and then
 * uses the grid index to find nearby vertices.
 */
#include "game/fields/kr_Surface.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Fields.h"
#include "engine/render/MaterialSettings.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/persistence/DataHandler.h"
#include "game/persistence/Store.h"

#include <glm/gtx/norm.hpp>

#include <cmath>
#include <span>

namespace {

std::vector<glm::vec4> streamOf(const std::vector<engine::Color>& colours) {
  std::vector<glm::vec4> out;
  out.reserve(colours.size());
  for (const engine::Color& c : colours) out.push_back(engine::toVec4(c));
  return out;
}

}  // namespace

std::shared_ptr<engine::Mesh> kr_Surface::rendererMesh() const {
  engine::MeshRenderer* renderer = getComponent<engine::MeshRenderer>();
  std::shared_ptr<engine::Mesh> m = renderer ? renderer->mesh() : nullptr;
  if (!m) engine::logWarning("{}: kr_Surface has no mesh to colour", object().path());
  return m;
}

// The index refers to vertices by their position in `vertices`, so both must be renewed together.
void kr_Surface::takeVertices() {
  vertices = mesh->positions();
  index_.build(vertices);
}

void kr_Surface::ChangeWholeColor(const engine::Color& col) {
  mesh = rendererMesh();
  if (!mesh) return;
  takeVertices();
  colors.assign(vertices.size(), col);
  mesh->setColours(streamOf(colors));
}

bool kr_Surface::ready() {
  // A mesh already held means the colours were taken earlier; the sizes are compared again because
  // ColorModification indexes both lists with the same number.
  if (mesh) return !vertices.empty() && colors.size() == vertices.size();
  if (colors.empty()) return false;
  mesh = rendererMesh();
  if (!mesh) {
    colors.clear();
    return false;
  }
  if (colors.size() != mesh->vertexCount()) {
    engine::logError("{}: kr_Surface has {} colours for {} vertices; it stays unpainted", object().path(),
                     colors.size(), mesh->vertexCount());
    // Emptying the colours makes later calls stop at the empty test above, so a mismatch is logged
    // once and not on every paint request.
    colors.clear();
    mesh.reset();
    return false;
  }
  takeVertices();
  mesh->setColours(streamOf(colors));
  return true;
}

void kr_Surface::onStart() { ready(); }

void kr_Surface::ColorModification(const glm::vec3& relativePoint, float sqrRadius, const engine::Color& _MainColor) {
  if (!ready()) return;
  const glm::vec3 p = transform().inverseTransformPoint(relativePoint);
  const glm::vec4 paint = engine::toVec4(_MainColor);
  // A radius that is no number paints nothing, as the strict test would for every vertex.
  if (!(sqrRadius > 0)) return;
  // The grid query takes a plain radius, hence the root; the squared test inside makes the final
  // choice.
  index_.forEachNear(p, std::sqrt(sqrRadius), [&](std::uint32_t i) {
    if (sqrRadius > glm::distance2(vertices[i], p)) {
      // The list is what SaveData stores and the mesh is what is drawn, so both take the colour.
      colors[i] = _MainColor;
      mesh->setColour(i, paint);
    }
  });
}

void kr_Surface::SaveData() {
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  // Save is given no key, so the key is set through the shared dataName just before the call.
  DataHandler::dataName = Tile_ID;
  DataHandler::Save(*settings, std::span<const engine::Color>(colors));
}

void kr_Surface::describe(engine::Fields& f) {
  f("Tile_ID", Tile_ID);
  f("colors", colors);
  f("point", point);
}

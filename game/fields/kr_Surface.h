#pragma once
// A vertex-coloured ground mesh whose per-vertex colours encode the worked state, one channel per
// state: red ploughed, green seeded, all zero bare or harvested. How a colour looks is up to the
// ground's material. The fields manager sets a whole field at once; painters on working
// implements paint spots (with the rest of ground painting).
//
// The colours go into the renderer's own mesh as its colour override, so a surface repaints
// only itself.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

class kr_Surface : public engine::Component {
 public:
  /// Key of the surface's saved colours.
  std::string Tile_ID = "KR";
  /// The object's own mesh, taken at each whole-colour change.
  std::shared_ptr<engine::Mesh> mesh;
  /// The mesh's vertex positions in local space, in vertex order (after the first whole colour).
  std::vector<glm::vec3> vertices;
  /// One colour per vertex (after the first whole colour).
  std::vector<engine::Color> colors;
  glm::vec3 point{0};

  /// Every vertex takes `col`. Nothing happens on an object without a mesh to colour.
  void ChangeWholeColor(const engine::Color& col);

  void describe(engine::Fields& f) override;
};

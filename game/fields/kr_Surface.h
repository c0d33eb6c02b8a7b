#pragma once
// A vertex-coloured ground mesh whose per-vertex colours encode the worked state, one channel per
// state: red ploughed, green seeded, all zero bare or harvested (blue and alpha are free for
// other painters). How a colour looks is up to the ground's material (the "blend" shader turns
// each channel into a ground look). The fields manager sets a whole field at once
// (ChangeWholeColor); ground painters on working implements paint spots (ColorModification).
//
// A surface paints only once it holds its colours: after its first whole-colour change, or from
// the start when its scene file gives `colors` (one per vertex of its mesh, as tools/fieldgen
// writes them for every field's ground). A paint request before that changes nothing.
//
// Painting tests each vertex against a sphere in the surface's local space (height counts) with a
// strict "radius² > distance²". The vertices are indexed by a grid over x and z, so a paint
// request looks only at the vertices near it; the result is exactly that of testing them all.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/PointGrid.h"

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
  /// The mesh's vertex positions in local space, in vertex order.
  std::vector<glm::vec3> vertices;
  /// One colour per vertex.
  std::vector<engine::Color> colors;
  glm::vec3 point{0};

  /// Every vertex takes `col`. Nothing happens on an object without a mesh to colour.
  void ChangeWholeColor(const engine::Color& col);
  /// Vertices within the radius (sqrRadius is its square, in local units) of the world point
  /// `relativePoint` take `_MainColor`.
  void ColorModification(const glm::vec3& relativePoint, float sqrRadius, const engine::Color& _MainColor);
  /// Stores `colors` under Tile_ID.
  void SaveData();

  void onStart() override;
  void describe(engine::Fields& f) override;

 private:
  /// The renderer's mesh, or null (logged) when the object has none.
  std::shared_ptr<engine::Mesh> rendererMesh() const;
  /// Takes the colours a scene file gave, the first time they are needed: false when there are
  /// none (never coloured) or they do not fit the mesh.
  bool ready();
  void takeVertices();

  engine::PointGrid index_;
};

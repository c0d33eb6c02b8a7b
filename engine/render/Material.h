#pragma once
// How a surface is drawn: colour, main texture and the shader kind. Materials are shared between
// the objects that use them (a change shows on all of them); clone() gives one object its own.

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Material {
 public:
  enum class Shader : std::uint8_t {
    Lit,       ///< Lambert lighting from the directional light plus ambient, with fog
    Unlit,     ///< colour x texture x vertex colour, with fog
    Sky,       ///< the frame's background: colour x texture by view direction (equirectangular)
    Particle,  ///< billboards: a soft round dot unless a texture gives the shape, alpha blended
    Blend,     ///< lit; the vertex colour's r, g, b, a weigh `layers` in over `colour` (painted ground)
  };
  /// The stock ground patterns a lit or blended surface can carry as detail (see DetailTextures).
  enum class Detail : std::int8_t { None = -1, Grass, Dirt, Furrows, Rows };
  static constexpr int kDetailCount = 4;

  std::string name;
  Shader shader = Shader::Lit;
  /// Multiplies the texture and the vertex colours (Blend: the colour where every weight is 0).
  glm::vec4 colour{1, 1, 1, 1};
  /// Blend only: the colours that vertex weights r, g, b and a blend in, in that order, each
  /// over the result of the ones before, so a vertex that is all zero shows `colour`.
  std::array<glm::vec4, 4> layers{glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1)};
  /// Null draws as white.
  std::shared_ptr<Texture> texture;
  /// Texture coordinates are scaled then offset (tiling a ground texture, scrolling a belt).
  glm::vec2 textureScale{1, 1};
  glm::vec2 textureOffset{0, 0};
  /// A ground pattern multiplied over the colour, projected from above in metres along the
  /// object's own x and z axes, so it lines up with a field's edges and runs on unbroken across
  /// neighbours that are not turned. Blend: `detail` goes with `colour` and `layerDetails[i]`
  /// with `layers[i]`, each weighed in as its colour is.
  Detail detail = Detail::None;
  std::array<Detail, 4> layerDetails{Detail::None, Detail::None, Detail::None, Detail::None};
  /// Metres of ground one repeat of the pattern covers.
  float detailSize = 4;
  /// Blended over what is behind, drawn after opaque surfaces from far to near; casts no shadow.
  bool transparent = false;
  /// Both sides of each triangle are drawn (and lit as seen).
  bool doubleSided = false;

  /// A new instance with the same settings, sharing the texture: changing the copy's colour leaves
  /// this one and everything sharing it alone.
  std::shared_ptr<Material> clone() const;
};

}  // namespace engine

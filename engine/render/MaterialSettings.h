#pragma once
// A material as scene files write it: {"shader": "lit", "colour": {"r": 1, "g": 0, "b": 0, "a": 1}}.
// Shaders go by name ("lit", "unlit", "sky", "particle", "blend") so files stay readable; an
// unknown name is reported and drawn lit. A "blend" material also has its four `layers`. Ground
// patterns go by name too: "detail": "grass" (or "dirt", "furrows", "rows"; "" for none), and
// for a blend material "layerDetails" beside its layers. Components turn these into Material
// instances when they need them.

#include "engine/core/Color.h"
#include "engine/render/Material.h"

#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Fields;

struct MaterialSettings {
  std::string shader = "lit";
  Color colour;
  /// The blend shader's layer colours, weighed in by the vertex colour's r, g, b and a.
  std::array<Color, 4> layers{Color{1, 1, 1, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}};
  bool transparent = false;
  bool doubleSided = false;
  /// Ground pattern names (see Material::detail); "" for none.
  std::string detail;
  std::array<std::string, 4> layerDetails;
  float detailSize = 4;

  static MaterialSettings of(const Color& colour, std::string shader = "lit");

  /// A new material with these settings; `problem` is set when the shader name is unknown (the
  /// material is then drawn lit) or a pattern name is (that pattern is left out).
  std::shared_ptr<Material> make(std::string& problem) const;

  static std::optional<Material::Shader> shaderFromName(std::string_view name);
  static std::string_view shaderName(Material::Shader shader);
  static std::optional<Material::Detail> detailFromName(std::string_view name);

  /// Equal, with the colour compared by its bits (see BitEqual.h).
  bool sameAs(const MaterialSettings& other) const;

  void describe(Fields& f);
  friend bool operator==(const MaterialSettings&, const MaterialSettings&) = default;
};

inline glm::vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Color toColor(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace engine

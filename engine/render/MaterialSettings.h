#pragma once
// A material as scene files write it: {"shader": "lit", "colour": {"r": 1, "g": 0, "b": 0, "a": 1}}.
// Shaders go by name ("lit", "unlit", "sky", "particle", "blend") so files stay readable; an
// unknown name is reported and drawn lit. A "blend" material also has its four `layers`. Components turn these into Material instances when they need them.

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

  static MaterialSettings of(const Color& colour, std::string shader = "lit");

  /// A new material with these settings; `problem` is set (and the material drawn lit) when the
  /// shader name is unknown.
  std::shared_ptr<Material> make(std::string& problem) const;

  static std::optional<Material::Shader> shaderFromName(std::string_view name);
  static std::string_view shaderName(Material::Shader shader);

  /// Equal, with the colour compared by its bits (see BitEqual.h).
  bool sameAs(const MaterialSettings& other) const;

  void describe(Fields& f);
  friend bool operator==(const MaterialSettings&, const MaterialSettings&) = default;
};

inline glm::vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Color toColor(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace engine

#pragma once
// Reading and writing the fields of live objects by path, for scripts, tests and tools.
//
// An object is named by its path from a root ("Farm/Tractor"); a field path starts with the
// registered component name ("Slider[1]" for the second Slider) and goes on as FieldPath.h says:
//   read("Farm/Tractor", "Engine.gears[2].ratio", out)   read("Canvas/Bar", "Image.tint.a", out)
// The pseudo-component "Transform" gives the object's local position, rotation (Euler degrees)
// and scale; the read-only "World" gives its world position, rotation and forward, right and up;
// "Object" gives its name, tag, layer and active flag (and, read only, activeInHierarchy).
// Values are JSON: numbers, strings and bools for single values, objects and arrays for the rest,
// in the forms Json.h writes. A write is all or nothing, like every JSON read.

#include "engine/reflect/FieldError.h"
#include "engine/reflect/Json.h"

#include <optional>
#include <string_view>

namespace engine {

class ComponentRegistry;
class World;

class FieldAccess {
 public:
  FieldAccess(World& world, const ComponentRegistry& registry) : world_(world), registry_(registry) {}

  [[nodiscard]] std::optional<FieldError> read(std::string_view objectPath, std::string_view fieldPath, Json& out) const;
  [[nodiscard]] std::optional<FieldError> write(std::string_view objectPath, std::string_view fieldPath,
                                                const Json& value) const;
  /// Writes a value given as text, as a script line holds it: taken as it stands for strings,
  /// references, template and asset names; read as JSON for everything else ("3", "true", "{\"x\":1}").
  [[nodiscard]] std::optional<FieldError> writeText(std::string_view objectPath, std::string_view fieldPath,
                                                    std::string_view text) const;

 private:
  template <class F>
  std::optional<FieldError> withField(std::string_view objectPath, std::string_view fieldPath, bool changes, F&& use) const;

  World& world_;
  const ComponentRegistry& registry_;
};

}  // namespace engine

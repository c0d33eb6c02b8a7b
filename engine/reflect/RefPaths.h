#pragma once
// How references are named in text, and found again. Files name an object by its path of names
// from a root ("Canvas/Panel"), and a component by its object's path, a colon and its registered
// type name ("Canvas/Panel:Slider"; "Canvas/Panel:Slider[1]" for the second Slider there).
// Templates and assets go by name and path. The JSON reader and writer ask one of these whenever
// they meet a reference; which objects a path can reach depends on the implementation (a live
// world, the file being loaded, the tree being copied).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class Object;

class RefPaths {
 public:
  virtual ~RefPaths() = default;

  /// The text that names `object` or `component`; empty when it cannot be named (written null).
  virtual std::string pathOf(const Object& object) const = 0;
  virtual std::string pathOf(const Component& component) const = 0;
  /// The object a path names, or null.
  virtual Object* findObject(std::string_view path) const = 0;
  /// The component `type` ("Slider" or "Slider[1]") names on `object`, or null.
  virtual Component* findComponent(const Object& object, std::string_view type) const = 0;
  /// Why a template or asset reference is broken, or nothing when it is fine (the default: any).
  virtual std::optional<std::string> checkTemplate(std::string_view /*name*/) const { return std::nullopt; }
  virtual std::optional<std::string> checkAsset(std::string_view /*path*/) const { return std::nullopt; }
};

}  // namespace engine

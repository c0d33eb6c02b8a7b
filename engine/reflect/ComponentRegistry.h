#pragma once
// Component types by name: how scene files create components and how files name them.
//
// Every component a scene file can configure is registered under a plain name:
//   registry.registerComponent<RigidBody>("RigidBody");
// Each engine module offers one function that registers its own components, next to them
// (e.g. `void registerPhysicsComponents(ComponentRegistry&)` in engine/physics/PhysicsComponents.h),
// and engine/assets' registerEngineComponents() calls each of them; the game keeps its own such
// function. The registry sits in engine/reflect, below every module that has components, so each
// module can register its own without depending on engine/assets.

#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  struct Entry {
    std::string name;
    std::type_index type;
    Factory create;
  };

  template <class T>
  bool registerComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    static_assert(std::is_default_constructible_v<T>, "scene files make components, so they need a default constructor");
    return add(std::move(name), typeid(T), [] {
      auto c = std::make_unique<T>();
      c->stages_ = Component::stagesOf<T>();
      return std::unique_ptr<Component>(std::move(c));
    });
  }
  /// Registering the same type under the same name again is harmless. A name or a type already
  /// taken by something else is refused with an error line and false.
  bool add(std::string name, std::type_index type, Factory create);

  const Entry* find(std::string_view name) const;
  /// The entry of the component's exact type; null when that type is not registered.
  const Entry* find(const Component& component) const;
  /// A new component of the named type, or null when the name is unknown.
  std::unique_ptr<Component> create(std::string_view name) const;
  /// The registered name of the component's type; empty when it is not registered.
  std::string nameOf(const Component& component) const;
  /// How text names a component: its object's path, a colon and its indexed name
  /// ("Canvas/Panel:Slider[1]"); empty when its type is not registered.
  std::string pathOf(const Component& component, const std::string& objectPath) const;
  /// "Slider", or "Slider[1]" for the second Slider on its object; empty when not registered.
  std::string indexedNameOf(const Component& component) const;
  /// The live component that "Slider" or "Slider[1]" names on `object`, or null.
  Component* findOn(const Object& object, std::string_view indexedName) const;
  /// Every registered name, sorted.
  std::vector<std::string> names() const;

  /// Splits "Slider[1]" into "Slider" and 1 ("Slider" gives 0); false when the brackets are malformed.
  static bool splitIndex(std::string_view text, std::string_view& name, std::size_t& index);

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
  std::map<std::string, const Entry*, std::less<>> byName_;
  std::unordered_map<std::type_index, const Entry*> byType_;
};

}  // namespace engine

#pragma once
// References named against a live world: objects by their path from a root, components by
// "path:Type" with the registered type name. Saves of records that hold references use this.

#include "engine/reflect/RefPaths.h"

namespace engine {

class ComponentRegistry;
class World;

class WorldPaths : public RefPaths {
 public:
  WorldPaths(const World& world, const ComponentRegistry& registry) : world_(world), registry_(registry) {}

  std::string pathOf(const Object& object) const override;
  /// Empty (written null) when the component's type is not registered.
  std::string pathOf(const Component& component) const override;
  Object* findObject(std::string_view path) const override;
  Component* findComponent(const Object& object, std::string_view type) const override;

 private:
  const World& world_;
  const ComponentRegistry& registry_;
};

}  // namespace engine

/*
 * Answers reference lookups by passing object paths to the world and component names to the
 * registry. Both are held by reference, so they must outlive this object.
 */
#include "engine/reflect/WorldPaths.h"

#include "engine/core/World.h"
#include "engine/reflect/ComponentRegistry.h"

namespace engine {

std::string WorldPaths::pathOf(const Object& object) const { return object.path(); }

std::string WorldPaths::pathOf(const Component& component) const {
  return registry_.pathOf(component, component.object().path());
}

Object* WorldPaths::findObject(std::string_view path) const { return world_.findPath(path); }

Component* WorldPaths::findComponent(const Object& object, std::string_view type) const {
  return registry_.findOn(object, type);
}

}  // namespace engine

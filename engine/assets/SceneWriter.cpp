/*
 * Walks live objects depth first and turns each into a JSON entry holding its own values, then its
 * live components, then its live children. One TreePaths is handed down the whole walk, so the
 * references in component fields are all written against the same root. Keys are left out when the
 * tag is "Untagged", the layer is 0, or the object or component is switched on.
 */
#include "engine/assets/SceneWriter.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/TransformFields.h"
#include "engine/reflect/TypeName.h"

namespace engine {
namespace {

// Paths from the written tree's root for what is inside it, world paths for the rest.
class TreePaths : public RefPaths {
 public:
  TreePaths(const Object* root, const World& world, const ComponentRegistry& registry)
      : root_(root), world_(world), registry_(registry) {}

  // Climbs from the object, putting each parent's name in front, until it reaches the root, whose
  // own name is kept. With root Car, the object Hub under Wheel goes "Hub", "Wheel/Hub",
  // "Car/Wheel/Hub", whatever Car itself hangs under. A climb that ends without meeting the root
  // means the object is outside the tree.
  std::string pathOf(const Object& object) const override {
    if (!root_) return object.path();
    std::string path = object.name();
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
      if (&t->object() == root_) return path;
      if (t->parent()) path = t->parent()->object().name() + "/" + path;
    }
    return object.path();
  }
  std::string pathOf(const Component& component) const override {
    return registry_.pathOf(component, pathOf(component.object()));
  }
  Object* findObject(std::string_view path) const override { return world_.findPath(path); }
  Component* findComponent(const Object& object, std::string_view type) const override {
    return registry_.findOn(object, type);
  }

 private:
  const Object* root_;
  const World& world_;
  const ComponentRegistry& registry_;
};

Json entry(const Object& o, const ComponentRegistry& registry, const RefPaths& paths) {
  Json j = Json::object();
  j["name"] = o.name();
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  if (o.layer() != 0) j["layer"] = o.layer();
  if (!o.activeSelf()) j["active"] = false;
  const TransformFields placement = TransformFields::of(o.transform());
  j["transform"] = writeJson(&placement, typeOf<TransformFields>());
  Json components = Json::array();
  for (const auto& owned : o.components()) {
    const Component& c = *owned;
    // Components that are no longer alive may still be listed; they are not written.
    if (!c.alive()) continue;
    const std::string type = registry.nameOf(c);
    if (type.empty()) {
      logWarning("writing '{}': {} is not a registered component type, so it is left out", o.path(), typeName(typeid(c)));
      continue;
    }
    Json component = Json::object();
    component["type"] = type;
    if (!c.enabled()) component["enabled"] = false;
    Json fields = writeJson(&c, typeOf<Component>(), &paths);
    if (!fields.empty()) component["fields"] = std::move(fields);
    components.push_back(std::move(component));
  }
  if (!components.empty()) j["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : o.transform().children()) {
    // A dead child is skipped together with everything below it.
    if (child->object().alive()) children.push_back(entry(child->object(), registry, paths));
  }
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

}  // namespace

Json writeObject(const Object& root, const ComponentRegistry& registry) {
  const TreePaths paths(&root, root.world(), registry);
  return entry(root, registry, paths);
}

Json writeScene(const World& world, const ComponentRegistry& registry) {
  // With a null root, pathOf answers with the world path for every object.
  const TreePaths paths(nullptr, world, registry);
  Json objects = Json::array();
  for (const Object* root : world.roots()) {
    if (root->scene() == &world.activeScene()) objects.push_back(entry(*root, registry, paths));
  }
  Json out = Json::object();
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace engine

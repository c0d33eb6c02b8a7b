/*
 * Makes copies either by loading a template or by duplicating a live tree. Both ways look up the
 * AssetLibrary first and give null without it, then build inside a World::Batch and apply the
 * placement before that batch ends. TreeCopy does the duplicating and keeps maps from originals to
 * their copies, which its second step uses to redirect references.
 */
#include "engine/assets/Spawn.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCopy.h"
#include "engine/reflect/TypeName.h"

#include <unordered_map>

namespace engine {
namespace {

AssetLibrary* libraryOf(World& world, std::string_view what) {
  AssetLibrary* library = world.subsystem<AssetLibrary>();
  if (!library) logError("cannot {}: the world has no AssetLibrary (add one with world.addSubsystem)", what);
  return library;
}

// Runs after the copy hangs under its parent, since these setters take a world pose; a value that
// is not given leaves the local one untouched.
void place(Object& root, const Placement& placement) {
  if (placement.position) root.transform().setPosition(*placement.position);
  if (placement.rotation) root.transform().setRotation(*placement.rotation);
}

// Copies a tree in two steps: first every object and component, then the field values, so a
// reference to a later part of the tree already has its counterpart to point at.
class TreeCopy {
 public:
  explicit TreeCopy(const ComponentRegistry& registry) : registry_(registry) {}

  Object& copy(const Object& original, Transform* parent) {
    // The tree as it is now: the copy may go under the original or one of its descendants, and
    // must not copy itself.
    const Node tree = snapshot(original);
    Object& root = build(tree, parent);
    // Freshly copied fields still refer to the original tree, so repoint must follow copyFields;
    // the other way round, the copying would overwrite the redirected references.
    for (const auto& [from, to] : components_) {
      copyFields(*from, *to);
      forEachRef(*to, [&](FieldSlot slot) { repoint(slot); });
    }
    return root;
  }

 private:
  struct Node {
    const Object* object;
    std::vector<Node> children;
  };

  static Node snapshot(const Object& o) {
    Node node{&o, {}};
    for (const Transform* child : o.transform().children()) {
      if (child->object().alive()) node.children.push_back(snapshot(child->object()));
    }
    return node;
  }

  // Makes each object before its children, so a child can be created under the new transform, and
  // records every pair for the field step. No field values are copied here.
  Object& build(const Node& node, Transform* parent) {
    const Object& original = *node.object;
    World& world = original.world();
    Object& o = world.createObject(original.name(), parent);
    objects_[&original] = &o;
    o.setTag(original.tag());
    o.setLayer(original.layer());
    const Transform& from = original.transform();
    o.transform().setLocalPosition(from.localPosition());
    o.transform().setLocalRotation(from.localRotation());
    o.transform().setLocalScale(from.localScale());
    for (const auto& owned : original.components()) {
      const Component& c = *owned;
      if (!c.alive()) continue;
      const ComponentRegistry::Entry* entry = registry_.find(c);
      if (!entry) {
        logError("copying '{}': {} is not a registered component type, so it is left out", original.path(),
                 typeName(typeid(c)));
        continue;
      }
      Component& made = o.addComponent(entry->create());
      made.setEnabled(c.enabled());
      components_.emplace_back(&c, &made);
      componentMap_[&c] = &made;
    }
    for (const Node& child : node.children) build(child, &o.transform());
    if (!original.activeSelf()) o.setActive(false);
    return o;
  }

  // A reference whose target is not in the maps is left alone, which covers both null and objects
  // outside the tree. If a copied wheel refers to the original car, the lookup finds the copied
  // car and stores that.
  void repoint(FieldSlot slot) {
    if (slot.type->kind() == FieldKind::ObjectRef) {
      auto& ref = *static_cast<Ref<Object>*>(slot.value);
      if (auto it = objects_.find(ref.get()); it != objects_.end()) ref.reset(it->second);
    } else if (slot.type->kind() == FieldKind::ComponentRef) {
      // Component references differ in their C++ type, so they are read and written through the
      // slot's type instead of a cast.
      if (auto it = componentMap_.find(slot.type->component(slot.value)); it != componentMap_.end()) {
        slot.type->setComponent(slot.value, it->second);
      }
    }
  }

  const ComponentRegistry& registry_;
  std::unordered_map<const Object*, Object*> objects_;
  std::unordered_map<const Component*, Component*> componentMap_;
  // Kept beside the map so that fields are copied in the order the components were made.
  std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace

Object* spawnTemplate(World& world, std::string_view name, Transform* parent) {
  return spawnTemplate(world, name, Placement{parent, std::nullopt, std::nullopt});
}

Object* spawnTemplate(World& world, std::string_view name, const Placement& placement) {
  AssetLibrary* library = libraryOf(world, "spawn template '" + std::string(name) + "'");
  if (!library) return nullptr;
  // Opened before loading, so the copy already has its final pose when the batch ends and the
  // hooks run.
  World::Batch batch(world);
  SceneLoader loader(world, *library);
  Object* root = loader.loadTemplate(name, placement.parent);
  if (root) place(*root, placement);
  return root;
}

Object* instantiate(const Object& original, Transform* parent) {
  return instantiate(original, Placement{parent, std::nullopt, std::nullopt});
}

Object* instantiate(const Object& original, const Placement& placement) {
  World& world = original.world();
  AssetLibrary* library = libraryOf(world, "copy '" + original.path() + "'");
  if (!library) return nullptr;
  World::Batch batch(world);
  TreeCopy copy(library->components());
  Object& root = copy.copy(original, placement.parent);
  place(root, placement);
  return &root;
}

}  // namespace engine

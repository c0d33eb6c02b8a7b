#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and its components.
// Objects are made and destroyed through their World, which owns them.

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class World;

class Object : public Trackable {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object() override;

  World& world() const { return world_; }
  Scene* scene() const;
  std::uint64_t id() const { return id_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) {
    layer_ = layer;
    transform_.notifyWatcher();
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Deactivating disables every descendant's components and ends their routines.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  /// Slash-separated names from the root down to this object.
  std::string path() const;
  /// True once destruction has been requested (it happens at the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

  /// True from the moment its destruction begins: from then on nothing can be created under it,
  /// moved into it or added to it, and once its disable hooks have run it reads as inactive.
  bool dying() const { return teardown_ != Teardown::None; }

  /// Adds a component; its creation hook runs now (or when the open World::Batch closes). On a
  /// dying or destroyed object the component is refused with a log line: it is made, but never
  /// joins the world and reads as destroyed at once.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->stages_ = Component::stagesOf<T>();
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  /// Adds a component made elsewhere (the registry's factories, copies).
  Component& addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The first component of type T (a class or an interface) on this object, or null.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    collect(out);
    return out;
  }
  /// Searches this object first, then its ancestors nearest first.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (!includeInactive && !t->object().activeInHierarchy()) continue;
      if (T* c = t->object().getComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (includeInactive || t->object().activeInHierarchy()) t->object().collect(out);
    }
    return out;
  }
  /// Searches this object first, then its descendants depth first in child order.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* c = getComponent<T>()) return c;
    for (Transform* child : transform_.children()) {
      if (T* c = child->object().getComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }

 private:
  friend class World;
  friend class Transform;
  Object(World& world, Scene* scene, std::uint64_t id, std::string name);

  // Where an object is in its destruction (World::destroyNow): disabling, it may still be moved
  // out of the dying tree and so saved; destroying, nothing about it changes any more.
  enum class Teardown : std::uint8_t { None, Disabling, Destroying };

  Component& attach(std::unique_ptr<Component> component);
  /// Runs enable/disable hooks for the subtree after its active-in-hierarchy state may have changed.
  void hierarchyChanged();
  void refreshActiveInHierarchy(bool parentActive);
  void setActiveInHierarchy(bool active);
  /// Marks this object and its descendants; `to` None saves a subtree moved out of a dying one.
  void markTree(Teardown to);

  template <class T>
  void collect(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
    }
  }
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    collect(out);
    for (Transform* child : transform_.children()) child->object().collectInChildren(out, includeInactive);
  }

  World& world_;
  Scene* scene_;
  std::uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  Teardown teardown_ = Teardown::None;
  // The object a destruction was asked for: it stays dying wherever a hook moves it.
  bool destroyTarget_ = false;
  // Some component of this live object was destroyed and awaits the end-of-frame compaction.
  bool holdsDeadComponents_ = false;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return object().getComponent<T>();
}
template <class T>
std::vector<T*> Component::getComponents() const {
  return object().getComponents<T>();
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
  return object().getComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return object().getComponentInChildren<T>(includeInactive);
}

}  // namespace engine

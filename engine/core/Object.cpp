#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, Scene* scene, std::uint64_t id, std::string name)
    : world_(world), scene_(scene), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

Scene* Object::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->object().scene_;
}

std::string Object::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
  return p;
}

Component& Object::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  if (dying() || !alive()) {
    logError("'{}' is being destroyed; a component added to it now is refused", path());
    world_.bury(std::move(component));
    return c;
  }
  c.setFlag(c.objectActive_, activeInHierarchy_);
  components_.push_back(std::move(component));
  world_.registerComponent(c);
  return c;
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  hierarchyChanged();
}

void Object::hierarchyChanged() {
  const Transform* p = transform_.parent();
  refreshActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
}

void Object::setActiveInHierarchy(bool active) {
  activeInHierarchy_ = active;
  for (const auto& c : components_) c->setFlag(c->objectActive_, active);
}

void Object::refreshActiveInHierarchy(bool parentActive) {
  const bool now = activeSelf_ && parentActive && !dying();
  if (now != activeInHierarchy_) {
    setActiveInHierarchy(now);
    world_.forEachLive(components_, [&](Component& c) {
      // A hook turned this object back meanwhile; the call that did it has run the rest.
      if (activeInHierarchy_ != now) return false;
      if (now) {
        if (c.created_ && c.enabled_) c.runEnable();
      } else {
        world_.routines().stopAll(c);
        c.runDisable();
      }
      return true;
    });
  }
  // A hook above may have re-parented or toggled things; follow the children as they are now,
  // and leave any that a hook has moved elsewhere since to their new parent.
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) {
    if (child->parent() == &transform_) child->object().refreshActiveInHierarchy(activeInHierarchy_);
  }
}

void Object::markTree(Teardown to) {
  if (to == Teardown::None && destroyTarget_) return;
  teardown_ = to;
  for (Transform* child : transform_.children()) child->object().markTree(to);
}

}  // namespace engine

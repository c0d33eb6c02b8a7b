#include "engine/core/Object.h"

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

void Object::refreshActiveInHierarchy(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Copy: a hook may add components to this object.
    std::vector<Component*> list;
    for (auto& c : components_) list.push_back(c.get());
    std::vector<std::shared_ptr<bool>> lives;
    for (Component* c : list) lives.push_back(c->life());
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!*lives[i]) continue;
      Component& c = *list[i];
      if (now) {
        if (c.created_ && c.enabled_ && !c.enableHookRan_) {
          c.enableHookRan_ = true;
          c.onEnable();
        }
      } else {
        world_.routines().stopAll(c);
        if (c.enableHookRan_) {
          c.enableHookRan_ = false;
          c.onDisable();
        }
      }
    }
  }
  // A hook above may have re-parented or toggled things; follow the current children.
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->object().refreshActiveInHierarchy(activeInHierarchy_);
}

}  // namespace engine

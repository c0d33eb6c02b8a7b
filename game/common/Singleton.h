#pragma once
// The single-instance base: a component type that must exist exactly once and outlive scene
// loads derives from Singleton of itself:
//
//   class InputController : public Singleton<InputController> { ... };
//   InputController::Instance(world()).AxisInput("Vertical");
//
// `instance` is the class-level slot (empty at first, empty again once its component is
// destroyed). `Instance` fills it on first use with the active one in the loaded scenes, or with a
// new one on a new object named after the type. When a T is created while another one holds the
// slot, the newcomer removes its scene object (a scene loaded a second copy); otherwise it takes
// the slot and its object is kept across scene loads.
//
// A derived component that declares onCreate calls Singleton<T>::onCreate() first and returns
// when `duplicate()` is true.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <string>
#include <typeinfo>

namespace singleton_detail {

/// The unqualified name of a type ("InputController"), for the object a missing instance gets.
std::string objectName(const std::type_info& type);

/// The slot's instance in `world`, or the first active T there, or a new one on a new object.
template <class T>
T& find(engine::World& world, engine::Ref<T>& slot, const std::string& name) {
  // A slot left over from another world (tests run several) does not count in this one.
  if (slot && &slot->world() != &world) slot.reset();
  if (!slot) {
    // An object already on its way out (destroyed this frame) is not the one to hand out.
    for (T* t : world.findAll<T>()) {
      if (!t->object().destroyRequested()) {
        slot.reset(t);
        break;
      }
    }
  }
  if (!slot) {
    T& made = world.createObject(name).template addComponent<T>();
    // Inside a scene load the creation hook runs later; the slot must already say who is first.
    slot.reset(&made);
  }
  return *slot;
}

/// The creation procedure. False when `self` is a duplicate: its object is then switched off at
/// once, so nothing finds it or hears from it, and destroyed at the end of the frame.
template <class T>
bool claim(T& self, engine::Ref<T>& slot) {
  if (slot && slot.get() != &self && &slot->world() == &self.world()) {
    self.object().setActive(false);
    self.world().destroy(self.object());
    return false;
  }
  slot.reset(&self);
  self.world().keepOnLoad(self.object());
  return true;
}

}  // namespace singleton_detail

template <class T>
class Singleton : public engine::Component {
 public:
  static inline engine::Ref<T> instance;

  /// The single T of `world`, found or created on first use.
  static T& Instance(engine::World& world) {
    return singleton_detail::find(world, instance, singleton_detail::objectName(typeid(T)));
  }

  void onCreate() override { duplicate_ = !singleton_detail::claim(static_cast<T&>(*this), instance); }
  void onDestroy() override {
    if (instance.get() == static_cast<T*>(this)) instance.reset();
  }

  /// True when this copy found the slot taken at its creation and removed itself.
  bool duplicate() const { return duplicate_; }

 private:
  bool duplicate_ = false;
};

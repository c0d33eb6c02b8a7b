#pragma once
// The base of everything attached to a scene object. The world calls the hooks below; a derived
// component overrides the ones it needs and calls the base explicitly when it wants its behaviour.

#include "engine/core/Trackable.h"
#include "engine/routines/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Collision;
class Fields;
class Object;
class Time;
class Transform;
class World;

class Component : public Trackable {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  Object& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  /// Enabling or disabling runs the enable or disable hook when the object is active.
  void setEnabled(bool enabled);
  /// Enabled, on an object that is active in the hierarchy, and not yet destroyed.
  bool isActiveAndEnabled() const;
  bool created() const { return created_; }
  bool started() const { return started_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

  /// Starts a routine owned by this component; its first step runs before this returns. The
  /// routine ends when this component's object is deactivated or destroyed. Refused (empty
  /// handle) on an inactive object.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

  /// Calls `fn` once after `seconds` of scaled time, under `name`.
  void invoke(std::string name, float seconds, std::function<void()> fn);
  /// Calls `fn` after `seconds`, then every `interval` seconds until cancelled.
  void invokeRepeating(std::string name, float seconds, float interval, std::function<void()> fn);
  bool isInvoking(std::string_view name) const;
  /// True when any delayed call of this component is pending.
  bool isInvoking() const;
  void cancelInvoke(std::string_view name);
  void cancelInvoke();

  // Hooks, called by the world. Creation runs once when the component is added, spawned or
  // loaded (even on an inactive object); start runs once before the first update or physics step.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onPhysicsStep() {}
  virtual void onLateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionStay(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}
  /// The animation system's inverse-kinematics pass, once per animation layer.
  virtual void onIK(int /*layer*/) {}

  /// Lists the fields a scene file, a save or a copy carries, in declaration order, under their
  /// exact names (`f("speed", speed);`). A derived component calls its base's describe first.
  /// Runtime state stays out of it, so copies and saves take settings only. See engine/reflect.
  virtual void describe(Fields& /*fields*/) {}

 private:
  friend class Object;
  friend class World;

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  // Enable and disable hooks must pair up; this says which one ran last.
  bool enableHookRan_ = false;
};

}  // namespace engine

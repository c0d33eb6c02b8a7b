#pragma once
// The base of everything attached to a scene object. The world calls the hooks below; a derived
// component overrides the ones it needs and calls the base explicitly when it wants its behaviour.

#include "engine/core/Trackable.h"
#include "engine/routines/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Collider;
class Collision;
class ComponentRegistry;
class Fields;
class Object;
class Time;
class Transform;
class World;

/// The hooks the world calls in passes over many components. Which of them a component type
/// overrides is found when it is added (see Component::stagesOf), so each pass visits only the
/// components that do something there.
enum Stage : std::uint8_t {
  kUpdateStage = 1 << 0,
  kPhysicsStage = 1 << 1,
  kLateUpdateStage = 1 << 2,
  kTriggerStage = 1 << 3,
  kCollisionStage = 1 << 4,
  kIkStage = 1 << 5,
  kAllStages = 0x3f,
};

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
  bool isActiveAndEnabled() const { return !dying_ && enabled_ && objectActive_ && alive(); }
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
  /// After reflection wrote into this created component's fields (a script's `set`, a tool), so
  /// a component that built something from its settings can rebuild it.
  virtual void onFieldsWritten() {}

  /// The stages whose hooks T overrides, told apart by the class that declares each hook: a
  /// hook T inherits from Component has Component's member type. A hook T's own code cannot
  /// name (declared private or overloaded) counts as overridden, which is always safe.
  template <class T>
  static constexpr std::uint8_t stagesOf();
  /// The stages this component takes part in.
  std::uint8_t stages() const { return stages_; }

  /// Lists the fields a scene file, a save or a copy carries, in declaration order, under their
  /// exact names (`f("speed", speed);`). A derived component calls its base's describe first.
  /// Runtime state stays out of it, so copies and saves take settings only. See engine/reflect.
  virtual void describe(Fields& /*fields*/) {}

 private:
  friend class Object;
  friend class World;
  friend class ComponentRegistry;

  /// Runs onEnable unless it ran last, and queues a component that has not started for its start.
  void runEnable();
  /// Runs onDisable if onEnable ran last.
  void runDisable();
  /// Created, enabled, on an active object and not being destroyed: what a stage pass calls.
  bool dispatchable() const { return created_ && enabled_ && objectActive_ && !dying_; }
  /// Every write to the flags below goes through here, so `runnable_` is always their sum.
  void setFlag(bool& flag, bool value) {
    flag = value;
    runnable_ = dispatchable() && started_;
  }

  Object* object_ = nullptr;
  // When it joined its world: passes run in this order.
  std::uint64_t order_ = 0;
  std::uint8_t stages_ = kAllStages;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  // Enable and disable hooks must pair up; this says which one ran last.
  bool enableHookRan_ = false;
  // The object's activeInHierarchy, kept here so a pass reads one object, not two.
  bool objectActive_ = false;
  // Destruction has begun: no more hooks but its own disable and destroy.
  bool dying_ = false;
  // Waiting in the world's list of components to start.
  bool startQueued_ = false;
  // Dispatchable and started: what a pass checks first, in one load.
  bool runnable_ = false;
};

// One line per stage: whether T's nearest declaration of the hook is Component's own.
#define FURROW_STAGE_IF_OVERRIDDEN(stage, hook)                                                   \
  if constexpr (requires { &T::hook; }) {                                                         \
    if constexpr (!std::is_same_v<decltype(&T::hook), decltype(&Component::hook)>) s |= stage;   \
  } else {                                                                                        \
    s |= stage;                                                                                   \
  }

template <class T>
constexpr std::uint8_t Component::stagesOf() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  std::uint8_t s = 0;
  FURROW_STAGE_IF_OVERRIDDEN(kUpdateStage, onUpdate)
  FURROW_STAGE_IF_OVERRIDDEN(kPhysicsStage, onPhysicsStep)
  FURROW_STAGE_IF_OVERRIDDEN(kLateUpdateStage, onLateUpdate)
  FURROW_STAGE_IF_OVERRIDDEN(kTriggerStage, onTriggerEnter)
  FURROW_STAGE_IF_OVERRIDDEN(kTriggerStage, onTriggerStay)
  FURROW_STAGE_IF_OVERRIDDEN(kTriggerStage, onTriggerExit)
  FURROW_STAGE_IF_OVERRIDDEN(kCollisionStage, onCollisionEnter)
  FURROW_STAGE_IF_OVERRIDDEN(kCollisionStage, onCollisionStay)
  FURROW_STAGE_IF_OVERRIDDEN(kCollisionStage, onCollisionExit)
  FURROW_STAGE_IF_OVERRIDDEN(kIkStage, onIK)
  return s;
}
#undef FURROW_STAGE_IF_OVERRIDDEN

}  // namespace engine

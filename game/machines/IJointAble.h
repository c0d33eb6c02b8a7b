#pragma once
// The jointed hitch: an implement that keeps its own body and wheels (the trailer it derives
// from) and is joined to a vehicle by a configurable joint. The tipping trailer, the trolley and
// the disk cultivator are built on it.
//
// Hitching starts when the implement's hook trigger touches a vehicle collider tagged "Huk"
// (a TriggerDetector on the hook's object relays its Enter to Receiver). Attach then, in order:
// hides the parking stand; moves the implement by the offset between its hitch point and the
// vehicle's towing point (a pure translation); adds the joint (linear motion locked, the joined
// bodies colliding, angular X within -30..30, Y within ±90, Z within ±10 degrees, measured from
// the pose at hitching); marks the vehicle's root point attached; frees the body 0.5 s later
// (ResetRig); takes the vehicle's IVehicleInput as the trailer's Attacher; writes Detach, the
// work toggle and the storage hook into the vehicle's IMachineActions; and asks the gameplay
// controller to refresh its detach and task buttons and to pass a pick-up checkpoint.
//
// The joint's anchor is the implement's origin, so it pivots about its own origin: templates put
// each implement's origin at its drawbar eye (its hitch point).
//
// Detach (reached through the vehicle's Deattaching hook) removes the joint, shows the stand,
// clears the hooks it wrote (and AIDelegate), stops the task, lets go of the vehicle and stops
// the body at once; 2 s later the body parks (kinematic) and the hook trigger is back
// (ActiveCollider), so it cannot hitch again before then. At start-up the hook comes on and the
// body parks after 3 s.
//
// While towed with the throttle held and the body at or below 0.5 m/s, it is checked a second
// later (boolinvoker); a tow still stuck then gets a nudge of 0.5 m/s along its forward direction,
// and again each further second it stays stuck.

#include "engine/core/Ref.h"
#include "game/input/Delegates.h"
#include "game/input/IMachineActions.h"
#include "game/vehicles/kr_Trailler.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class ConfigurableJoint;
}  // namespace engine

class AttachmentPoint;

class IJointAble : public kr_Trailler {
 public:
  // Settings, configured on the template.
  /// The implement's own hitch point (its drawbar eye); its origin when unset.
  engine::Ref<engine::Object> attachmentPoint;
  /// Parking stand, shown while unhitched.
  engine::Ref<engine::Object> Stand;
  /// The implement's own hook trigger.
  engine::Ref<engine::Collider> _Hukcolider;
  int Gap = 0;
  engine::Ref<engine::AudioSource> AttachShound;

  // State.
  bool isAttached = false;
  /// The vehicle's points found at hitching: the towing point, then the root's.
  std::vector<engine::Ref<AttachmentPoint>> OthervehicleAttachmentPoint;
  bool isTask = false;

  /// A hook contact: hitches to a "Huk" collider while unhitched.
  void Receiver(engine::Collider& col);
  virtual void Attach();
  void Detach();

  void onStart() override;
  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

 protected:
  /// Parks the body unless hitched, and turns the hook trigger back on.
  void ActiveCollider();

  /// Handed to the vehicle at hitching; nothing fills it.
  CommonDelgate StorageAmountDelegate;
  /// The implement's work toggle; set by implements that work, empty for trailers.
  boolReturnDelatage TaskDelgate;

 private:
  void ResetRig();
  void boolinvoker();
  void playSound() const;

  engine::Ref<engine::ConfigurableJoint> _joint;
  engine::Ref<IMachineActions> actions;
  bool stuck = false;
};

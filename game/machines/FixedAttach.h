#pragma once
// The fixed hitch: an implement that gives up its own body and rides as part of the vehicle (the
// mounted cultivator, the seeder and the sprayer are built on it).
//
// Hitching starts when the implement's hook trigger touches a vehicle collider tagged "Huk" (a
// TriggerDetector on the hook's object relays its Enter to FixedReciver). Attach brings the
// implement's hitch point to the mounting point on the vehicle's root (the second of its
// AttachmentPoints), turns it level to face away from the vehicle (the mount's yaw + 180), makes
// it a child of the mount, removes its body, and writes Detach, the work toggle and the seed
// selector into the vehicle's IMachineActions before the gameplay controller refreshes its
// buttons and passes a pick-up checkpoint. With the hitch point at the implement's origin the
// turn keeps the two points together: templates put the origin there.
//
// Detach takes it off the vehicle with a new body of 100 kg, clears the hooks it wrote (and
// AIDelegate), forces its work off, and 2 s later (SetCollider) freezes the body, turns the hook
// trigger back on and levels it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/Delegates.h"
#include "game/input/IMachineActions.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class Object;
}  // namespace engine

class AttachmentPoint;

class FixedAttach : public engine::Component, public ICallTarget {
 public:
  static constexpr float kDroppedMass = 100;

  // Settings, configured on the template.
  /// The implement's own hook trigger.
  engine::Ref<engine::Collider> _collider;
  /// The implement's own hitch point; its origin when unset.
  engine::Ref<engine::Object> attachmentPoint;
  int Gap = 0;
  engine::Ref<engine::AudioSource> AttachSound;

  // State.
  bool isAttached = false;
  /// Seed selector handed to the vehicle (the seeder sets it).
  CommonDelgate SeedChangerDelegate;
  /// The implement's work toggle (every derived implement sets it).
  boolReturnDelatage TaskDelegate;

  /// A hook contact: mounts on the vehicle of a "Huk" collider.
  void FixedReciver(engine::Collider& col);
  void Attach();
  void Detach();

  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

 protected:
  /// Freezes a body it has, turns the hook trigger back on, and levels the implement.
  void SetCollider();

  bool isTask = false;

 private:
  void playSound() const;

  std::vector<engine::Ref<AttachmentPoint>> point;
  engine::Ref<IMachineActions> actions;
};

#pragma once
// Forwards the trigger contacts of the colliders it hears, with the other collider, to operations
// chosen in the scene: the water's trigger reaches GameManager::WaterTriggerEnter this way, an
// implement's working trigger its receiver of field tiles. On an object with a collider it hears
// that collider; on an object with a rigid body it hears every collider of the body. A relay with
// no calls configured ignores contacts.
//
//   {"type": "TriggerDetector", "fields": {"Enter": [{"target": "Seeder:kr_Seeder", "operation": "Receiver"}]}}
//
// The trigger carrier never moves by itself: a rigid body on the relay's object loses its
// gravity and has all its motion frozen when the relay is created.

#include "engine/core/Component.h"
#include "game/gameplay/SceneCall.h"

#include <vector>

class TriggerDetector : public engine::Component {
 public:
  /// A scene-configured event that carries the other collider.
  using TrigEvent = std::vector<PersistentCall>;

  TrigEvent Enter;
  TrigEvent Stay;
  TrigEvent Exit;

  /// Switches off the gravity of the rigid body on `relay`'s object and freezes all its motion;
  /// nothing without a body. Both relays do it when they are created.
  static void FreezeBody(engine::Component& relay);

  void onCreate() override;
  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void describe(engine::Fields& f) override;
};

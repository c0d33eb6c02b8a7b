#pragma once
// Forwards the trigger contacts of the collider on its object, with the other collider, to
// operations chosen in the scene: the water's trigger reaches GameManager::WaterTriggerEnter
// this way, a trailer's body trigger its own station operations. A relay with no calls
// configured ignores contacts.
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

  void onCreate() override;
  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void describe(engine::Fields& f) override;
};

#pragma once
// Forwards the collision contacts of the colliders it hears, with the collision, to operations
// chosen in the scene (an AI driver's obstacle sensor, for one). The same rules as
// TriggerDetector: a relay with no calls configured ignores contacts, and a rigid body on the
// relay's object is frozen in place with no gravity when the relay is created.
//
//   {"type": "CollisionDetector", "fields": {"Enter": [{"target": "Harvester:kr_VehichleAI", "operation": "CollisionEnter"}]}}

#include "engine/core/Component.h"
#include "game/gameplay/SceneCall.h"

#include <vector>

class CollisionDetector : public engine::Component {
 public:
  /// A scene-configured event that carries the collision.
  using ColEvent = std::vector<PersistentCall>;

  ColEvent Enter;
  ColEvent Stay;
  ColEvent Exit;

  void onCreate() override;
  void onStart() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onCollisionStay(const engine::Collision& collision) override;
  void onCollisionExit(const engine::Collision& collision) override;
  void describe(engine::Fields& f) override;
};

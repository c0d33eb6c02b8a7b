#pragma once
// The trigger relay of the checkpoint marker: each trigger entry, stay and exit of the marker is
// handed, with the other collider, to the matching callable when one is set. GameManager sets
// them when it moves the marker to a checkpoint (Notification::SetEvents).

#include "engine/core/Component.h"

#include <functional>

namespace engine {
class Collider;
}

class FinishPoint : public engine::Component {
 public:
  using TriggerCall = std::function<void(engine::Collider&)>;

  TriggerCall TriggerEnter;
  TriggerCall TriggerStay;
  TriggerCall TriggerExit;

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
};

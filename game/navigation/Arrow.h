#pragma once
// The arrow on a drivable vehicle: it turns to face the current goal from wherever the vehicle is.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class Arrow : public engine::Component {
 public:
  /// The goal; none at start.
  engine::Ref<engine::Object> target;

  void SetTarget(engine::Transform* _target);

  void onUpdate() override;
  void describe(engine::Fields& f) override;
};

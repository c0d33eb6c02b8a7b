#pragma once
// The store's camera: glides to the pose of whatever the store shows. Each frame it covers four
// times the frame time's share of the remaining distance (so it slows as it arrives) and turns
// each Euler angle, the shorter way round, by at most 40 times the frame time's share of the
// remaining angle; within 0.01 and 0.1 degrees it takes the pose exactly and rests.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

class StoreCamera : public engine::Component {
 public:
  static constexpr float kMoveRate = 4;
  static constexpr float kTurnRate = 40;

  /// The object whose pose to reach; the store sets it to the shown element's display object.
  engine::Ref<engine::Object> target;
  /// The last measured distance to the target.
  float distance = 0;

  void onLateUpdate() override;
  void describe(engine::Fields& f) override;
};

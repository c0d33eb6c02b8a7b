#pragma once
// An older towed blade carrier that no code of the game calls: task(true) puts a copy of the
// `Skiter` object under its first child, task(false) removes the copy made last (as
// Cultivator's Task does). Its stand, wheels and COM are configuration nothing reads.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/SceneCall.h"

#include <vector>

namespace engine {
class Object;
}
class kr_WheelCollider;

class jointCultivator : public engine::Component, public ICallTarget {
 public:
  // Settings.
  engine::Ref<engine::Object> stand;
  std::vector<engine::Ref<kr_WheelCollider>> wheelColliders;
  engine::Ref<engine::Object> COM;
  /// The object copied while working.
  engine::Ref<engine::Object> Skiter;

  // State.
  /// The copy spawned last.
  engine::Ref<engine::Object> temp;

  void task(bool isWorking);

  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;
};

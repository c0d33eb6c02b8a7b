#pragma once
// An older blade carrier that no code of the game calls: it follows `target` at `offset`, and
// Task(true) puts a copy of the `Blades` object under its first child (Task(false) removes it).
// Each Task(true) makes a new copy and keeps only the last in `temp`, so Task(false) removes
// that one and earlier copies stay. Scene events reach Task by name with "true" or "false".

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/SceneCall.h"

#include <glm/vec3.hpp>

namespace engine {
class Object;
}

class Cultivator : public engine::Component, public ICallTarget {
 public:
  // Settings.
  /// Followed each frame after all updates, when set.
  engine::Ref<engine::Object> target;
  /// The object copied as the blades.
  engine::Ref<engine::Object> Blades;
  glm::vec3 offset{0, 7.5f, 0};
  /// Nothing reads it.
  bool isAttached = false;

  // State.
  /// The blades spawned last.
  engine::Ref<engine::Object> temp;

  void Task(bool isWorking);

  /// Shared with jointCultivator: with `isWorking`, `temp` becomes a copy of `source` under the
  /// first child of `owner`; without, the `temp` there is destroyed.
  static void SwapCopy(engine::Component& owner, const engine::Ref<engine::Object>& source,
                       engine::Ref<engine::Object>& temp, bool isWorking);

  void onLateUpdate() override;
  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;
};

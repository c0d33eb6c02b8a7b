#pragma once
// The towed disk cultivator: a jointed implement on its own wheels that ploughs every field tile
// its working trigger meets while its task runs (the trigger's relay calls Receiver2).
//
// It replaces the hitch's start-up: the trailer start-up does not run, so its left and right
// wheel lists stay empty (no anti-roll forces) and its body is looked up when first needed; the
// hitch's ActiveCollider runs 2 s after start (the body parks and the hook trigger comes on)
// instead of 3 s, and its trail objects start hidden. Task flips the work, shows every trail
// object exactly while it runs and invokes AnimationAction (usually AnimationPlay: "isTask").
//
// Unhitching clears the task without touching the trail objects (the hitch does it), so after
// unhitching a working cultivator its trails stay shown until the task is toggled again.

#include "engine/core/Ref.h"
#include "game/gameplay/SceneCall.h"
#include "game/machines/IJointAble.h"

#include <vector>

namespace engine {
class Collider;
class Object;
}  // namespace engine

class DiskCultivator : public IJointAble {
 public:
  // Settings, configured on the template.
  std::vector<engine::Ref<engine::Object>> Skiders;
  /// Invoked on every work toggle.
  std::vector<PersistentCall> AnimationAction;

  /// The work toggle: flips the task and returns its new state.
  bool Task();
  /// The object's animation controller gets "isTask" = the task's state.
  void AnimationPlay();
  /// A contact of the working trigger.
  void Receiver2(engine::Collider& col);

  void onStart() override;
  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;
};

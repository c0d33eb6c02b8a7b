#pragma once
// The mounted cultivator: a fixed implement (it rides on the tractor's three-point mount) that
// ploughs every field tile its working trigger enters while its task runs.
//
// Before its first frame it hands its toggle to the hitch (TaskDelegate = Task), schedules the
// hitch's SetCollider 2 s later (the parked implement's body freezes and its hook trigger comes
// on) and hides its trail objects. Task flips the work, shows the trail objects exactly while it
// runs, invokes AnimationAction (scene wiring, usually AnimationPlay, which sets "isTask") and
// plays the plough sound while it runs.
//
// Its trigger hook hears its own colliders: mounted, those on its root object; parked, every
// collider of its body. Ploughed tiles are skipped, so driving over them again counts nothing
// and never shows the tile's refusal message.

#include "engine/core/Ref.h"
#include "game/gameplay/SceneCall.h"
#include "game/machines/FixedAttach.h"

#include <vector>

namespace engine {
class AudioSource;
class Collider;
class Object;
}  // namespace engine

class kr_Cultivator : public FixedAttach {
 public:
  static constexpr const char* kIsTask = "isTask";

  // Settings, configured on the template.
  engine::Ref<engine::Object> skider;
  engine::Ref<engine::Object> skider2;
  /// Invoked on every work toggle.
  std::vector<PersistentCall> AnimationAction;
  engine::Ref<engine::AudioSource> ploughingSound;

  /// The work toggle: flips the task and returns its new state.
  bool Task();
  /// The object's animation controller gets "isTask" = the task's state.
  void AnimationPlay();

  /// Ploughs the tile of `col` when `working` and the tile is not ploughed yet.
  static void PloughTile(const engine::Collider& col, bool working);

  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;
};

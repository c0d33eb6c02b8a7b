#pragma once
// The seeder: a fixed implement that sows its selected crop on every field tile its trigger
// enters while its task runs (a tile already seeded ignores it).
//
// At creation it hands its toggle to the hitch (TaskDelegate = MashineTask); before its first
// frame it schedules the hitch's SetCollider 2 s later on the shared scheduler, hides its trail
// objects and hands over its seed selector (SeedChangerDelegate = SeederSeedSelection), which
// the hitch passes on to the tractor. MashineTask flips the work, shows the trail objects
// exactly while it runs and plays the seeding sound while it runs.
//
// The seed cycle steps `index` 0 → 1 → 2 → 0 and sows Wheat, Corn, Rice at those positions, so
// from the start the selections give Corn, Rice, Wheat, Corn, ... The crop chosen keeps for the
// scene's lifetime.

#include "engine/core/Ref.h"
#include "game/common/PlantsName.h"
#include "game/machines/FixedAttach.h"

namespace engine {
class AudioSource;
class Collider;
class Object;
}  // namespace engine

class kr_Seeder : public FixedAttach {
 public:
  // Settings, configured on the template.
  /// The crop sown.
  PlantsName SeedingProducts = PlantsName::Wheat;
  engine::Ref<engine::Object> skider;
  engine::Ref<engine::Object> skider2;
  engine::Ref<engine::AudioSource> SeedingSound;

  /// The work toggle: flips the task and returns its new state.
  bool MashineTask();
  /// Steps to the next crop of the seed cycle.
  void SeederSeedSelection();

  void onCreate() override;
  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
  void describe(engine::Fields& f) override;

 private:
  /// Position in the seed cycle, 0..2.
  int index = 0;
};

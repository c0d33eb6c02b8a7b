/*
 * Two independent pieces of state drive the sowing: isTask decides whether an entered tile is sown
 * and SeedingProducts decides with what. The hitch flips the first through TaskDelegate and steps
 * the second through SeedChangerDelegate. Changing the crop while working is allowed and applies
 * from the next tile entered.
 */
#include "game/machines/kr_Seeder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "game/common/CoroutineHandler.h"
#include "game/fields/MainTile.h"
#include "game/machines/WorkEffects.h"

#include <array>

namespace {

constexpr float kSettleAfterStart = 2;
constexpr std::array<PlantsName, 3> kSeedCycle{PlantsName::Wheat, PlantsName::Corn, PlantsName::Rice};

}  // namespace

void kr_Seeder::onCreate() {
  TaskDelegate.set(*this, [this] { return MashineTask(); });
}

void kr_Seeder::onStart() {
  CoroutineHandler::DoDelay(*this, kSettleAfterStart, [this] { SetCollider(); });
  ShowWhileWorking(skider, isTask);
  ShowWhileWorking(skider2, isTask);
  SeedChangerDelegate.set(*this, [this] { SeederSeedSelection(); });
}

void kr_Seeder::SeederSeedSelection() {
  // The step counts from index, not from the crop configured in SeedingProducts. The wrap follows
  // at once, so index stays a valid array position: 2 becomes 3, then 0, which gives Wheat.
  index += 1;
  if (index >= static_cast<int>(kSeedCycle.size())) index = 0;
  SeedingProducts = kSeedCycle[static_cast<std::size_t>(index)];
}

bool kr_Seeder::MashineTask() {
  isTask = !isTask;
  ShowWhileWorking(skider, isTask);
  ShowWhileWorking(skider2, isTask);
  PlayWhileWorking(SeedingSound, isTask);
  return isTask;
}

void kr_Seeder::onTriggerEnter(engine::Collider& other) {
  if (MainTile* tile = MainTile::OfPatch(other); tile && isTask) tile->Seeding(SeedingProducts);
}

void kr_Seeder::describe(engine::Fields& f) {
  FixedAttach::describe(f);
  f("SeedingProducts", SeedingProducts);
  f("skider", skider);
  f("skider2", skider2);
  f("SeedingSound", SeedingSound);
}

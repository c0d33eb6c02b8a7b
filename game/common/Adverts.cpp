/*
 * Forwards advert requests to the first AdService found in the world, looked up afresh on each
 * call, so no service pointer is kept here.
 */
#include "game/common/Adverts.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "packages/adverts/AdService.h"

adverts::AdService* Adverts::Service(const engine::World& world) { return world.findFirst<adverts::AdService>(); }

void Adverts::Interstitial(const engine::World& world) {
  if (adverts::AdService* ads = Service(world)) ads->requestInterstitial();
}

bool Adverts::Rewarded(engine::Component& owner, AdRewardKind kind, std::function<void()> onReward) {
  adverts::AdService* ads = Service(owner.world());
  if (!ads) {
    engine::logWarning("{}: no advert service; reward {} is not offered", owner.object().path(), static_cast<int>(kind));
    return false;
  }
  // The kind crosses as its plain number, so ColorLock arrives as 3, and renumbering AdRewardKind
  // changes what the service receives.
  ads->requestRewardedFor(static_cast<int>(kind), owner, std::move(onReward));
  return true;
}

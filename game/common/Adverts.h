#pragma once
// How components reach the advert service the app installed (packages/adverts): interstitials,
// rewarded adverts of a reward kind, and the publisher's pages. Without a service an
// interstitial or a page is simply not shown, and a rewarded request is refused with a warning,
// so its reward never comes.

#include "game/common/AdRewardKind.h"

#include <functional>

namespace adverts {
class AdService;
}

namespace engine {
class Component;
class World;
}  // namespace engine

class Adverts {
 public:
  /// The installed service, or null.
  static adverts::AdService* Service(const engine::World& world);
  static void Interstitial(const engine::World& world);
  /// Asks for a rewarded advert; `onReward` runs once the reward is earned, and only while
  /// `owner` still exists. False when there is no service.
  static bool Rewarded(engine::Component& owner, AdRewardKind kind, std::function<void()> onReward);
};

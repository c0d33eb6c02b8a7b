#pragma once
// The advert service the game asks for adverts and for the publisher's pages. The game relies on
// only this: an interstitial request returns at once and play goes on; a rewarded request runs
// its callback once, and only once the reward has been earned (never for an advert closed early,
// refused or failed). Everything happens on the main thread; callbacks arrive from within a frame.
//
// Implementations are components, so the game finds whichever one the app installed by this
// interface: `world.findFirst<adverts::AdService>()`.

#include "engine/core/Hook.h"
#include "engine/core/Trackable.h"

#include <functional>
#include <string_view>

namespace adverts {

enum class AdPage { MoreGames, Privacy, CustomerService };

std::string_view pageName(AdPage page);

class AdService {
 public:
  virtual ~AdService() = default;

  virtual void requestInterstitial() = 0;
  /// `kind` is the game's reward kind, passed through untouched.
  virtual void requestRewarded(int kind, std::function<void()> onReward) = 0;
  virtual void openMoreGames() = 0;
  virtual void openPrivacy() = 0;
  virtual void openCustomerService() = 0;

  /// A rewarded request whose callback is dropped if `owner` is destroyed before the reward comes
  /// (a scene load can end the component that asked).
  void requestRewardedFor(int kind, const engine::Trackable& owner, std::function<void()> onReward) {
    engine::Hook<void()> guarded;
    guarded.join(owner, std::move(onReward));
    requestRewarded(kind, [guarded] { guarded(); });
  }
};

}  // namespace adverts

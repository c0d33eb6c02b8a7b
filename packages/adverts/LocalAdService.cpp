/*
 * Runs one rewarded countdown at a time: requestRewarded arms it, tick() wears it down, and both
 * expiry and close() end in finish(), which resets the state, tells the panel listeners and, if
 * earned, runs the reward. Page requests are separate and share only the configuration.
 */
#include "packages/adverts/LocalAdService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

#include <cmath>

namespace adverts {

namespace {

// A NaN or infinite length would never count down to zero, so it is replaced by the default, as is
// a negative one. Zero is kept and grants on the next tick.
AdConfig checked(AdConfig config) {
  if (!std::isfinite(config.rewardedSeconds) || config.rewardedSeconds < 0) {
    engine::logWarning("adverts: a countdown of {} s makes no sense; using {} s", config.rewardedSeconds,
                       AdConfig{}.rewardedSeconds);
    config.rewardedSeconds = AdConfig{}.rewardedSeconds;
  }
  return config;
}

}  // namespace

LocalAdService::LocalAdService(engine::Platform* platform, AdConfig config)
    : platform_(platform), config_(checked(std::move(config))) {}

void LocalAdService::setConfig(AdConfig config) { config_ = checked(std::move(config)); }

void LocalAdService::requestInterstitial() {
  ++interstitials_;
  engine::logDebug("adverts: interstitial requested");
}

void LocalAdService::requestRewarded(int kind, std::function<void()> onReward) {
  // The refused callback is dropped, not queued, and the running countdown keeps its own kind and
  // reward.
  if (showing_) {
    engine::logWarning("adverts: refused a rewarded advert of kind {}: one of kind {} is still showing", kind, kind_);
    return;
  }
  showing_ = true;
  kind_ = kind;
  left_ = config_.rewardedSeconds;
  reward_ = std::move(onReward);
  engine::logInfo("adverts: sponsored countdown of {} s for reward kind {}", config_.rewardedSeconds, kind);
  panelEvents_(AdPanelEvent::Opened);
}

void LocalAdService::tick(double realSeconds) {
  // Written as a negated comparison so that NaN is turned away along with negative times.
  if (!showing_ || !(realSeconds >= 0)) return;
  left_ -= realSeconds;
  // A little slack, so a countdown of whole frames does not wait one more for rounding.
  if (left_ <= 1e-6) finish(true);
}

void LocalAdService::close() {
  if (showing_) finish(false);
}

void LocalAdService::finish(bool granted) {
  // Clear the state before anyone hears of it: the reward may well ask for the next advert.
  std::function<void()> reward = std::move(reward_);
  reward_ = nullptr;
  showing_ = false;
  left_ = 0;
  engine::logInfo("adverts: reward kind {} {}", kind_, granted ? "granted" : "not granted, closed early");
  // Listeners hear the end before the reward runs; if the reward requests another advert, its
  // Opened event follows this one instead of preceding it.
  panelEvents_(granted ? AdPanelEvent::Granted : AdPanelEvent::Cancelled);
  if (granted && reward) reward();
}

void LocalAdService::onUpdate() { tick(time().unscaledDeltaTime()); }

// Destruction during a countdown counts as closing early: listeners get Cancelled and the reward
// does not run.
void LocalAdService::onDestroy() { close(); }

void LocalAdService::open(AdPage page) {
  const std::string& url = page == AdPage::MoreGames ? config_.moreGamesUrl
                           : page == AdPage::Privacy ? config_.privacyUrl
                                                     : config_.customerServiceUrl;
  // Checked before the platform, so a missing address is reported in headless runs too.
  if (url.empty()) {
    engine::logWarning("adverts: no address configured for the {} page", pageName(page));
    return;
  }
  if (!platform_) {
    engine::logInfo("adverts: no platform to open the {} page: {}", pageName(page), url);
    return;
  }
  platform_->openUrl(url);
}

}  // namespace adverts

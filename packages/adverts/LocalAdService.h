#pragma once
// The advert service of desktop and headless runs. A rewarded request opens a short "sponsored"
// countdown and grants the reward when it reaches zero; closing it first grants nothing. Only one
// shows at a time: a request while one shows is refused (and logged). Interstitials have no
// visible effect. Pages open their configured address through the platform, or are logged when
// there is none (headless).
//
// As a component it counts down in its frame hook by the frame's real (unscaled) time, so a
// paused game (time scale 0) still gets its reward; put it on an object kept across scene
// loads. It draws nothing: a UI panel reads showing() and secondsLeft(), joins panelEvents() to
// hear when to appear and disappear, and calls close() from its close button.

#include "packages/adverts/AdConfig.h"
#include "packages/adverts/AdService.h"

#include "engine/core/Component.h"
#include "engine/core/Hook.h"

#include <functional>

namespace engine {
class Platform;
}

namespace adverts {

enum class AdPanelEvent { Opened, Granted, Cancelled };

class LocalAdService : public engine::Component, public AdService {
 public:
  explicit LocalAdService(engine::Platform* platform = nullptr, AdConfig config = {});

  void requestInterstitial() override;
  void requestRewarded(int kind, std::function<void()> onReward) override;
  void openMoreGames() override { open(AdPage::MoreGames); }
  void openPrivacy() override { open(AdPage::Privacy); }
  void openCustomerService() override { open(AdPage::CustomerService); }

  /// Null leaves pages to the log.
  void setPlatform(engine::Platform* platform) { platform_ = platform; }
  const AdConfig& config() const { return config_; }
  /// A countdown already showing keeps the length it started with.
  void setConfig(AdConfig config);

  bool showing() const { return showing_; }
  /// Real seconds until the reward, 0 when nothing shows.
  float secondsLeft() const { return showing_ ? static_cast<float>(left_) : 0.f; }
  /// The reward kind of the countdown showing.
  int rewardKind() const { return kind_; }
  /// Closes the countdown without the reward; nothing happens when none shows.
  void close();
  /// Counts the countdown down by real seconds; the frame hook calls it, a host without a world may.
  void tick(double realSeconds);
  /// Opened when a countdown starts; Granted or Cancelled when it ends, before the reward runs.
  engine::Hook<void(AdPanelEvent)>& panelEvents() { return panelEvents_; }
  int interstitialCount() const { return interstitials_; }

  void onUpdate() override;
  void onDestroy() override;

 private:
  void open(AdPage page);
  void finish(bool granted);

  engine::Platform* platform_;
  AdConfig config_;
  bool showing_ = false;
  double left_ = 0;
  int kind_ = 0;
  std::function<void()> reward_;
  engine::Hook<void(AdPanelEvent)> panelEvents_;
  int interstitials_ = 0;
};

}  // namespace adverts

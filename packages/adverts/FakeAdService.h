#pragma once
// A scripted advert service for tests: it records every request and lets the test decide when
// each rewarded request is granted or fails. With auto-grant on, rewards come at once, for tests
// that only need the game's reaction.

#include "packages/adverts/AdService.h"

#include "engine/core/Component.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace adverts {

class FakeAdService : public engine::Component, public AdService {
 public:
  struct Request {
    enum class State { Pending, Granted, Failed };
    int kind = 0;
    State state = State::Pending;
  };

  void requestInterstitial() override { ++interstitials_; }
  void requestRewarded(int kind, std::function<void()> onReward) override;
  void openMoreGames() override { pages_.push_back(AdPage::MoreGames); }
  void openPrivacy() override { pages_.push_back(AdPage::Privacy); }
  void openCustomerService() override { pages_.push_back(AdPage::CustomerService); }

  /// Runs the reward of request `index` (in arrival order). False, with a warning, for a request
  /// that does not exist or is no longer pending.
  bool grant(std::size_t index);
  /// Ends request `index` without its reward.
  bool fail(std::size_t index);
  /// Grants the oldest pending request; false when none is pending.
  bool grantNext();
  void setAutoGrant(bool on) { autoGrant_ = on; }

  const std::vector<Request>& rewardedRequests() const { return requests_; }
  std::size_t pendingCount() const;
  int interstitialCount() const { return interstitials_; }
  const std::vector<AdPage>& pagesOpened() const { return pages_; }

 private:
  bool settle(std::size_t index, Request::State outcome);

  std::vector<Request> requests_;
  std::vector<std::function<void()>> rewards_;
  std::vector<AdPage> pages_;
  int interstitials_ = 0;
  bool autoGrant_ = false;
};

}  // namespace adverts

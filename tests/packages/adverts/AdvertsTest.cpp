/*
 * Checks two advert services by stepping a world frame by frame. The `LocalAds` tests send
 * rewarded requests to `LocalAdService` and follow the countdown through the reward callback, the
 * panel events and the seconds left. They run with game time stopped, so the countdown has to
 * advance on unscaled time. Pages are checked through a platform that records the addresses it is
 * asked to open. The last test uses `FakeAdService` through the `AdService` interface, where no
 * countdown runs and the test itself settles the requests.
 */
#include "packages/adverts/FakeAdService.h"
#include "packages/adverts/LocalAdService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace adverts;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// At this step 60 frames are one second, so the default countdown of 3 s takes 180 frames. Several
// tests run 181 to have one frame to spare for rounding.
constexpr double kFrame = 1.0 / 60.0;

// A windowless platform whose only working part is `openUrl`, which keeps the addresses in call
// order.
struct UrlRecorder : engine::Platform {
  std::vector<std::string> urls;
  bool hasWindow() const override { return false; }
  int width() const override { return 0; }
  int height() const override { return 0; }
  void pollEvents(std::vector<engine::InputEvent>&) override {}
  void present() override {}
  double seconds() const override { return 0; }
  void openUrl(const std::string& url) override { urls.push_back(url); }
};

// The local service on a kept object of a world whose game is paused, as when the menu asks.
struct LocalAds : ::testing::Test {
  engine::World world;
  UrlRecorder platform;
  // Initialised from `world` and `platform`, so it must stay declared after both.
  LocalAdService& ads = world.createObject("Ads").addComponent<LocalAdService>(&platform);
  std::vector<AdPanelEvent> events;
  int rewards = 0;

  LocalAds() {
    world.time().setTimeScale(0);
    // Joined before a request can be made, so the `Opened` event of the first one is recorded too.
    ads.panelEvents().join([this](AdPanelEvent e) { events.push_back(e); });
  }
};

TEST_F(LocalAds, RewardComesOnceWhenTheCountdownEndsEvenWhilePaused) {
  ads.requestRewarded(4, [&] { ++rewards; });
  EXPECT_TRUE(ads.showing());
  EXPECT_EQ(ads.rewardKind(), 4);
  EXPECT_FLOAT_EQ(ads.secondsLeft(), 3.f);

  world.runFrames(174, kFrame);  // 2.9 s
  EXPECT_EQ(rewards, 0);
  EXPECT_NEAR(ads.secondsLeft(), 0.1f, 1e-3f);
  // 174 + 6 = 180 frames, which is the full 3 s.
  world.runFrames(6, kFrame);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(ads.secondsLeft(), 0.f);
  // Five more seconds, to catch a reward that would be paid again.
  world.runFrames(300, kFrame);
  EXPECT_EQ(rewards, 1);
  EXPECT_THAT(events, ElementsAre(AdPanelEvent::Opened, AdPanelEvent::Granted));
  EXPECT_EQ(world.time().time(), 0.0) << "scaled time never moved";
}

TEST_F(LocalAds, ClosingEarlyGrantsNothingAndFreesTheService) {
  ads.requestRewarded(1, [&] { ++rewards; });
  world.runFrames(120, kFrame);
  ads.close();
  // The second call finds nothing showing and must not add another `Cancelled` event.
  ads.close();
  EXPECT_FALSE(ads.showing());
  // Runs well past the moment the closed countdown would have ended, 1 s after the close.
  world.runFrames(300, kFrame);
  EXPECT_EQ(rewards, 0);
  EXPECT_THAT(events, ElementsAre(AdPanelEvent::Opened, AdPanelEvent::Cancelled));

  // The next request starts a whole countdown of its own.
  ads.requestRewarded(2, [&] { rewards += 10; });
  EXPECT_FLOAT_EQ(ads.secondsLeft(), 3.f);
  world.runFrames(181, kFrame);
  EXPECT_EQ(rewards, 10);
}

TEST_F(LocalAds, ARequestWhileOneShowsIsRefusedButOneFromTheRewardIsTaken) {
  engine::LogCapture log;
  int second = 0, chained = 0;
  ads.requestRewarded(1, [&] {
    ++rewards;
    // Runs inside the first reward, so the service must already count itself free when it calls
    // back, or it would refuse this request.
    ads.requestRewarded(3, [&] { ++chained; });
  });
  world.runFrames(60, kFrame);
  // One second in, with 2 s left. The refusal must leave the running advert's kind and countdown
  // alone and drop the new callback for good.
  ads.requestRewarded(2, [&] { ++second; });
  EXPECT_TRUE(log.contains("refused a rewarded advert of kind 2", engine::LogLevel::Warning));
  EXPECT_EQ(ads.rewardKind(), 1);
  EXPECT_NEAR(ads.secondsLeft(), 2.f, 1e-3f) << "the refused request does not restart the countdown";

  // 60 + 121 = 181 frames end the first advert; the chained one then needs a full countdown of its
  // own.
  world.runFrames(121, kFrame);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(ads.showing()) << "the reward asked for the next one";
  EXPECT_EQ(ads.rewardKind(), 3);
  world.runFrames(181, kFrame);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(LocalAds, InterstitialsReturnAtOnceAndShowNothing) {
  ads.requestInterstitial();
  ads.requestInterstitial();
  EXPECT_EQ(ads.interstitialCount(), 2);
  EXPECT_FALSE(ads.showing());
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(LocalAds, PagesOpenTheirConfiguredAddresses) {
  ads.openMoreGames();
  ads.openPrivacy();
  ads.openCustomerService();
  EXPECT_THAT(platform.urls, ElementsAre("https://example.com/more-games", "https://example.com/privacy",
                                         "https://example.com/customer-service"));

  platform.urls.clear();
  AdConfig config;
  config.moreGamesUrl = "https://games.test/all";
  // An empty address means a warning and no page. The customer service address is not set here and
  // keeps its default, which the headless check below relies on.
  config.privacyUrl = "";
  ads.setConfig(config);
  engine::LogCapture log;
  ads.openMoreGames();
  ads.openPrivacy();
  EXPECT_THAT(platform.urls, ElementsAre("https://games.test/all"));
  EXPECT_TRUE(log.contains("no address configured for the privacy page", engine::LogLevel::Warning));

  // Headless, with no platform: the address goes to the log instead.
  ads.setPlatform(nullptr);
  ads.openCustomerService();
  EXPECT_TRUE(log.contains("https://example.com/customer-service", engine::LogLevel::Info));
}

TEST_F(LocalAds, ABadCountdownLengthFallsBackToTheDefault) {
  engine::LogCapture log;
  AdConfig config;
  // A negative length is replaced by the default when the config is set, so `config()` already
  // returns 3 and not -1.
  config.rewardedSeconds = -1;
  ads.setConfig(config);
  EXPECT_TRUE(log.contains("makes no sense", engine::LogLevel::Warning));
  EXPECT_FLOAT_EQ(ads.config().rewardedSeconds, 3.f);
}

TEST_F(LocalAds, RewardsOfDestroyedOwnersAndOfADestroyedServiceNeverRun) {
  engine::Object& asker = world.createObject("Menu");
  engine::Component& owner = asker.addComponent<engine::Component>();
  // Ties the reward to `owner`. After the owner is destroyed the advert still ends within the 200
  // frames (about 3.3 s), but its callback is dropped.
  ads.requestRewardedFor(5, owner, [&] { ++rewards; });
  world.destroy(asker);
  world.runFrames(200, kFrame);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(ads.showing());

  ads.requestRewarded(6, [&] { ++rewards; });
  // Destroys the service in mid-countdown; `ads` must not be used after this.
  world.destroy(ads.object());
  world.runFrames(200, kFrame);
  EXPECT_EQ(rewards, 0);
}

TEST(FakeAds, TheTestDecidesEachRewardedRequest) {
  engine::World world;
  world.createObject("Ads").addComponent<FakeAdService>();
  // Game code finds the service by its interface.
  AdService* service = world.findFirst<AdService>();
  ASSERT_NE(service, nullptr);
  auto& fake = *world.findFirst<FakeAdService>();

  std::vector<int> granted;
  service->requestRewarded(7, [&] { granted.push_back(7); });
  service->requestRewarded(3, [&] { granted.push_back(3); });
  // Unlike the local service, the fake accepts several requests at once. They are indexed in order
  // of arrival: 0 is kind 7, 1 is kind 3 and 2 is kind 1.
  service->requestRewarded(1, [&] { granted.push_back(1); });
  service->requestInterstitial();
  service->openPrivacy();
  service->openMoreGames();
  ASSERT_EQ(fake.rewardedRequests().size(), 3u);
  EXPECT_EQ(fake.rewardedRequests()[1].kind, 3);
  EXPECT_EQ(fake.pendingCount(), 3u);
  EXPECT_THAT(granted, IsEmpty());

  // The argument is the index, not the kind, so this pays kind 3. Requests may be settled in any
  // order.
  EXPECT_TRUE(fake.grant(1));
  EXPECT_TRUE(fake.fail(0));
  EXPECT_THAT(granted, ElementsAre(3));
  {
    engine::LogCapture log;
    // Request 1 is already granted, request 0 has already failed and 9 was never made. Each
    // refusal returns false, runs no callback and logs one line.
    EXPECT_FALSE(fake.grant(1));
    EXPECT_FALSE(fake.grant(0));
    EXPECT_FALSE(fake.fail(9));
    EXPECT_EQ(log.lines().size(), 3u);
  }
  // Only index 2, kind 1, is still pending, so the next call finds nothing to grant.
  EXPECT_TRUE(fake.grantNext());
  EXPECT_FALSE(fake.grantNext());
  EXPECT_THAT(granted, ElementsAre(3, 1));
  using State = FakeAdService::Request::State;
  EXPECT_EQ(fake.rewardedRequests()[0].state, State::Failed);
  EXPECT_EQ(fake.rewardedRequests()[1].state, State::Granted);
  EXPECT_EQ(fake.interstitialCount(), 1);
  EXPECT_THAT(fake.pagesOpened(), ElementsAre(AdPage::Privacy, AdPage::MoreGames));

  // From here a request is granted within the call itself: the callback has run before the next
  // line, without a frame.
  fake.setAutoGrant(true);
  service->requestRewarded(2, [&] { granted.push_back(2); });
  EXPECT_THAT(granted, ElementsAre(3, 1, 2));
  EXPECT_EQ(fake.pendingCount(), 0u);
}

}  // namespace

#pragma once
// What the local advert service is configured with: the publisher's page addresses and the
// length of the sponsored countdown that stands in for a rewarded advert.

#include <string>

namespace adverts {

struct AdConfig {
  std::string moreGamesUrl = "https://example.com/more-games";
  std::string privacyUrl = "https://example.com/privacy";
  std::string customerServiceUrl = "https://example.com/customer-service";
  /// Real seconds, so the countdown runs while the game is paused.
  float rewardedSeconds = 3;
};

}  // namespace adverts

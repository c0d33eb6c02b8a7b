/*
 * Keeps each rewarded request and its callback at the same index of two lists, and settles it at
 * most once through settle(). Entries are never removed, so an index stays valid for the service's
 * lifetime.
 */
#include "packages/adverts/FakeAdService.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace adverts {

void FakeAdService::requestRewarded(int kind, std::function<void()> onReward) {
  requests_.push_back({kind, Request::State::Pending});
  rewards_.push_back(std::move(onReward));
  // Both lists must already hold the request; the reward then runs before this call returns.
  if (autoGrant_) grant(requests_.size() - 1);
}

bool FakeAdService::grant(std::size_t index) { return settle(index, Request::State::Granted); }

bool FakeAdService::fail(std::size_t index) { return settle(index, Request::State::Failed); }

bool FakeAdService::grantNext() {
  for (std::size_t i = 0; i < requests_.size(); ++i) {
    if (requests_[i].state == Request::State::Pending) return grant(i);
  }
  return false;
}

std::size_t FakeAdService::pendingCount() const {
  return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                [](const Request& r) { return r.state == Request::State::Pending; }));
}

bool FakeAdService::settle(std::size_t index, Request::State outcome) {
  if (index >= requests_.size()) {
    engine::logWarning("fake adverts: no rewarded request {} (there are {})", index, requests_.size());
    return false;
  }
  if (requests_[index].state != Request::State::Pending) {
    engine::logWarning("fake adverts: rewarded request {} was already settled", index);
    return false;
  }
  // Marked before the reward runs, so a nested grant of the same index is refused and grantNext
  // moves on to the next one.
  requests_[index].state = outcome;
  // The reward may make the next request, which grows these lists; take it out first.
  std::function<void()> reward = std::move(rewards_[index]);
  rewards_[index] = nullptr;
  // A failed request's callback is dropped without being run.
  if (outcome == Request::State::Granted && reward) reward();
  return true;
}

}  // namespace adverts

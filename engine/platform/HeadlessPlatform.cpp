/*
 * Stands in for a window by queueing injected events, counting time by hand and recording opened
 * addresses.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

HeadlessPlatform::HeadlessPlatform(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

void HeadlessPlatform::pollEvents(std::vector<InputEvent>& out) {
  // Appends, keeping what the caller already has; clearing afterwards delivers each event once.
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void HeadlessPlatform::openUrl(const std::string& url) {
  logInfo("headless: would open {}", url);
  openedUrls_.push_back(url);
}

void HeadlessPlatform::advance(double seconds) {
  if (seconds > 0) seconds_ += seconds;
}

void HeadlessPlatform::inject(const InputEvent& event) { pending_.push_back(event); }

void HeadlessPlatform::resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  // Carries the clamped size, so resize(0, 600) reports 1 by 600, matching width() and height().
  pending_.push_back({.type = InputEvent::Type::Resize, .width = width_, .height = height_});
}

}  // namespace engine

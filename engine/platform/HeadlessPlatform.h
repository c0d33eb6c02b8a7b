#pragma once
// The platform of tests and `--headless` runs: no window, a clock that moves only when the caller
// advances it (so every run is exact and repeatable), and input only from what is injected.

#include "engine/platform/Platform.h"

#include <string>
#include <vector>

namespace engine {

class HeadlessPlatform final : public Platform {
 public:
  /// The size is the screen the UI lays itself out for, as a window of that size would.
  explicit HeadlessPlatform(int width = 1280, int height = 720);

  bool hasWindow() const override { return false; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  /// Hands over the injected events, in the order they were injected.
  void pollEvents(std::vector<InputEvent>& out) override;
  void present() override {}
  double seconds() const override { return seconds_; }
  /// Records the address instead of opening a browser.
  void openUrl(const std::string& url) override;

  /// Moves the clock on; negative steps are ignored, as the clock is monotonic.
  void advance(double seconds);
  /// Queues an event for the next pollEvents, as if the user had produced it.
  void inject(const InputEvent& event);
  /// Changes the screen size and queues the Resize event a window would send.
  void resize(int width, int height);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

 private:
  int width_, height_;
  double seconds_ = 0;
  std::vector<InputEvent> pending_;
  std::vector<std::string> openedUrls_;
};

}  // namespace engine

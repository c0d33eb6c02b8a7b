#pragma once
// The one seam between the engine and the operating system: a window with a GL context, the
// input events, and the clock. SDL2 implements it on desktop; a browser build can add another.

#include "engine/platform/InputEvent.h"

#include <string>
#include <vector>

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;

  /// False when there is no window (headless runs); rendering is then skipped.
  virtual bool hasWindow() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  /// Appends the events that arrived since the last call.
  virtual void pollEvents(std::vector<InputEvent>& out) = 0;
  /// Shows the frame just rendered.
  virtual void present() = 0;
  /// Seconds since some fixed start, from a monotonic clock.
  virtual double seconds() const = 0;
  /// Opens a page in the system browser (the advert service's pages).
  virtual void openUrl(const std::string& url) = 0;
  /// Makes what was just written under the data folder survive the app: a browser keeps files in
  /// memory until they are copied to its own storage. Elsewhere files are durable as written.
  virtual void syncData() {}
};

}  // namespace engine

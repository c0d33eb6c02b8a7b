#pragma once
// A private X server for tests that need a real window: starts Xvfb on a display number it picks
// itself (so parallel test processes never collide) and points DISPLAY at it, or uses the DISPLAY
// already set. The server is stopped when the object goes.

#include "support/ForeignLeaks.h"

#include <string>

namespace engine::test {

class XvfbDisplay {
 public:
  XvfbDisplay();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool ready() const { return ready_; }
  /// Why there is no display, when ready() is false.
  const std::string& problem() const { return problem_; }

 private:
  // Everything opened while the display exists is the window libraries' to keep.
  ForeignLeaksIgnored leaks_;
  int pid_ = -1;
  bool ready_ = false;
  std::string problem_;
};

}  // namespace engine::test

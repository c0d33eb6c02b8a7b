#pragma once
// The base of test suites that open real windows: one private X display for the whole suite,
// software GL (llvmpipe), and a skip with the reason when no display can be had.

#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine::test {

class RealWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    display_ = new XvfbDisplay();
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  /// True when the suite has a display; otherwise the calling test is marked skipped, saying why.
  static bool displayReady() { return display_ && display_->ready(); }
  static const std::string& displayProblem() { return display_->problem(); }

 private:
  static inline XvfbDisplay* display_ = nullptr;
};

}  // namespace engine::test

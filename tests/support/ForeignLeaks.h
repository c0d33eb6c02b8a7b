#pragma once
// The system's window and GL libraries (SDL, D-Bus, Mesa's drivers) keep allocations for the
// life of the process, which the leak checker of sanitizer builds reports at exit. Tests that
// open real windows hold this while they do, so those allocations are not counted; the same
// code is leak-checked headless, where none of those libraries is loaded.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define FURROW_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define FURROW_LSAN 1
#endif
#endif

namespace engine::test {

class ForeignLeaksIgnored {
 public:
#ifdef FURROW_LSAN
  ForeignLeaksIgnored() { __lsan_disable(); }
  ~ForeignLeaksIgnored() { __lsan_enable(); }
#else
  ForeignLeaksIgnored() {}  // user-provided, so holding one is not an unused variable
#endif
  ForeignLeaksIgnored(const ForeignLeaksIgnored&) = delete;
  ForeignLeaksIgnored& operator=(const ForeignLeaksIgnored&) = delete;
};

}  // namespace engine::test

#pragma once
// Anything a weak reference can point at. Its Life outlives it, so a reference can tell "gone"
// from "still here" without the object having to know who refers to it.

#include "engine/core/Life.h"

namespace engine {

class Trackable {
 public:
  Trackable() : life_(Lives::acquire()) {}
  // A copy is a new thing with a life of its own; references to the original do not follow it.
  Trackable(const Trackable&) : Trackable() {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { Lives::release(life_); }

  bool alive() const { return Lives::live(life_); }
  Life life() const { return life_; }

 protected:
  /// From now on every reference to this reads as empty, even while the memory still exists.
  void markDestroyed() { Lives::release(life_); }

 private:
  Life life_;
};

}  // namespace engine

#pragma once
// Anything a weak reference can point at. The liveness flag outlives the object, so a reference
// can tell "gone" from "still here" without the object having to know who refers to it.

#include <memory>

namespace engine {

class Trackable {
 public:
  Trackable() = default;
  // A copy is a new thing with a life of its own; references to the original do not follow it.
  Trackable(const Trackable&) : life_(std::make_shared<bool>(true)) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { *life_ = false; }

  bool alive() const { return *life_; }
  const std::shared_ptr<bool>& life() const { return life_; }

 protected:
  /// From now on every reference to this reads as empty, even while the memory still exists.
  void markDestroyed() { *life_ = false; }

 private:
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

}  // namespace engine

#pragma once
// A weak reference to an object or component (or an interface one implements). It reads as empty
// from the moment its target is destroyed, so a stored reference never dangles. It is a pointer
// and a Life: trivially copyable, and checking it is an index and a compare.

#include "engine/core/Trackable.h"

#include <cassert>
#include <cstddef>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  Ref(T& target) { reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : target_(other.target_), life_(other.life_) {}

  void reset(T* target = nullptr) {
    target_ = target;
    life_ = {};
    if (target) {
      const Trackable* t = trackableOf(target);
      assert(t && "Ref needs a target derived from Trackable");
      if (t) life_ = t->life();
      else target_ = nullptr;
    }
  }

  T* get() const { return Lives::live(life_) ? target_ : nullptr; }
  T* operator->() const {
    assert(get() && "dereferencing an empty Ref");
    return get();
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  template <class U>
  bool operator==(const Ref<U>& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Ref;

  static const Trackable* trackableOf(const T* target) {
    if constexpr (std::is_base_of_v<Trackable, T>) {
      return static_cast<const Trackable*>(target);
    } else {
      return dynamic_cast<const Trackable*>(target);
    }
  }

  T* target_ = nullptr;
  Life life_;
};

}  // namespace engine

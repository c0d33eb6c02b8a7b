#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Input::Input(World& world, Platform* platform) : world_(world), platform_(platform) {
  if (platform_) {
    width_ = platform_->width();
    height_ = platform_->height();
  }
  for (const char* name : {"Horizontal", "Horizontal1"}) {
    defineAxis({name, {Key::D, Key::Right}, {Key::A, Key::Left}});
  }
  for (const char* name : {"Vertical", "Vertical1"}) {
    defineAxis({name, {Key::W, Key::Up}, {Key::S, Key::Down}});
  }
  defineAxis({"Jump", {Key::Space}, {}, 1000, 1000, false});
  world_.addSubsystem(*this);
}

Input::~Input() { world_.removeSubsystem(*this); }

void Input::inject(const InputEvent& event) { queued_.push_back(event); }

void Input::readInput() {
  down_.fill(false);
  up_.fill(false);
  std::erase_if(pointers_, [](const Pointer& p) { return p.released; });
  for (Pointer& p : pointers_) {
    p.pressed = false;
    p.delta = glm::vec2(0);
  }
  pointerEvents_.clear();
  background_ = false;
  mouseY_ = 0;

  frameEvents_.clear();
  if (platform_) platform_->pollEvents(frameEvents_);
  frameEvents_.insert(frameEvents_.end(), queued_.begin(), queued_.end());
  queued_.clear();
  for (const InputEvent& e : frameEvents_) handle(e);
  updateAxes(world_.time().unscaledDeltaTime());
}

void Input::handle(const InputEvent& e) {
  using Type = InputEvent::Type;
  switch (e.type) {
    case Type::KeyDown:
    case Type::KeyUp: {
      if (e.key == Key::Unknown || index(e.key) >= held_.size()) return;
      const bool pressed = e.type == Type::KeyDown;
      if (held_[index(e.key)] == pressed) return;
      held_[index(e.key)] = pressed;
      (pressed ? down_ : up_)[index(e.key)] = true;
      return;
    }
    case Type::PointerDown: {
      pointerEvents_.push_back(e);
      const glm::vec2 at(e.x, e.y);
      Pointer* p = findPointer(e.finger);
      if (p && !p->released) {
        // Down twice without an up: the platform lost the up. Carry on from here.
        p->delta += at - p->position;
        p->position = at;
        return;
      }
      if (p) std::erase_if(pointers_, [&](const Pointer& q) { return q.id == e.finger; });
      pointers_.push_back({e.finger, at, at, glm::vec2(0), true, false});
      return;
    }
    case Type::PointerMove: {
      Pointer* p = findPointer(e.finger);
      if (!p || p->released) return;
      pointerEvents_.push_back(e);
      const glm::vec2 at(e.x, e.y);
      if (e.finger == 0) mouseY_ += at.y - p->position.y;
      p->delta += at - p->position;
      p->position = at;
      return;
    }
    case Type::PointerUp: {
      Pointer* p = findPointer(e.finger);
      if (!p || p->released) return;
      pointerEvents_.push_back(e);
      // The up keeps the last known position: a release the platform makes up (focus lost)
      // carries none.
      p->released = true;
      return;
    }
    case Type::Quit:
      quitRequested_ = true;
      quitHook_();
      return;
    case Type::Background:
      background_ = true;
      backgroundHook_();
      return;
    case Type::Resize:
      width_ = e.width;
      height_ = e.height;
      return;
  }
}

void Input::updateAxes(float dt) {
  auto anyHeld = [this](const std::vector<Key>& keys) {
    return std::any_of(keys.begin(), keys.end(), [this](Key k) { return index(k) < held_.size() && held_[index(k)]; });
  };
  for (AxisState& a : axes_) {
    const AxisBinding& b = a.binding;
    const float target = (anyHeld(b.positive) ? 1.f : 0.f) - (anyHeld(b.negative) ? 1.f : 0.f);
    if (target != 0) {
      if (b.snap && a.value != 0 && (a.value > 0) != (target > 0)) a.value = 0;
      a.value = moveTowards(a.value, target, b.sensitivity * dt);
    } else {
      a.value = moveTowards(a.value, 0, b.gravity * dt);
    }
  }
}

Pointer* Input::findPointer(int id) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
  return it == pointers_.end() ? nullptr : &*it;
}

const Pointer* Input::pointer(int id) const {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
  return it == pointers_.end() ? nullptr : &*it;
}

bool Input::key(Key k) const { return index(k) < held_.size() && held_[index(k)]; }
bool Input::keyDown(Key k) const { return index(k) < down_.size() && down_[index(k)]; }
bool Input::keyUp(Key k) const { return index(k) < up_.size() && up_[index(k)]; }
bool Input::anyKeyDown() const { return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }); }

float Input::axisValue(std::string_view name) const {
  if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
  if (name == "Mouse Y") return -mouseY_ * kMouseSensitivity;
  for (const AxisState& a : axes_) {
    if (a.binding.name == name) return a.value;
  }
  return 0;
}

bool Input::hasAxis(std::string_view name) const {
  if (name == "Mouse Y" || overrides_.count(name)) return true;
  return std::any_of(axes_.begin(), axes_.end(), [&](const AxisState& a) { return a.binding.name == name; });
}

void Input::defineAxis(AxisBinding binding) {
  if (binding.name.empty()) {
    logError("an axis needs a name; binding ignored");
    return;
  }
  if (!(binding.gravity >= 0) || !(binding.sensitivity >= 0)) {
    logWarning("axis '{}': gravity and sensitivity must be 0 or more; using 3", binding.name);
    if (!(binding.gravity >= 0)) binding.gravity = 3;
    if (!(binding.sensitivity >= 0)) binding.sensitivity = 3;
  }
  for (AxisState& a : axes_) {
    if (a.binding.name == binding.name) {
      a.binding = std::move(binding);
      return;
    }
  }
  axes_.push_back({std::move(binding), 0});
}

void Input::holdAxis(std::string name, float value) {
  if (!std::isfinite(value)) {
    logWarning("axis '{}' cannot be held at {}; not held", name, value);
    return;
  }
  overrides_[std::move(name)] = value;
}

void Input::releaseAxis(std::string_view name) {
  if (auto it = overrides_.find(name); it != overrides_.end()) overrides_.erase(it);
}

}  // namespace engine

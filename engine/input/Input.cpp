/*
 * Turns each frame's platform and injected events into key, pointer and gamepad state, then moves
 * the key axes one step. readInput clears the marks that last one frame, passes the events in
 * order to handle, and ramps the axes last, so a key pressed this frame already counts. Held keys,
 * pad values and axis holds carry over from frame to frame. Reading an axis tries a hold first,
 * then the pad, then the ramped key value; these queries change no state.
 */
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
  defineAxis({"Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}, 3, 3, true, {GamepadAxis::LeftX}, {}});
  // Without pad axes this one follows the keys alone, while the stick moves "Horizontal"; its ramp
  // and snap come from AxisBinding's defaults.
  defineAxis({"Horizontal1", {Key::D, Key::Right}, {Key::A, Key::Left}});
  defineAxis({"Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}, 3, 3, true, {GamepadAxis::TriggerRight},
              {GamepadAxis::TriggerLeft}});
  defineAxis({"Vertical1", {Key::W, Key::Up}, {Key::S, Key::Down}});
  // At 1000 units per second a 1/60 s frame allows a step of about 16.7, so the value covers the
  // distance from 0 to 1 in one frame.
  defineAxis({"Jump", {Key::Space}, {}, 1000, 1000, false});
  world_.addSubsystem(*this);
}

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
  // Emptied before the events are handled, so an event that a hook injects during handle waits for
  // the next readInput instead of being lost.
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
      // A repeated down for a key already held stops here, so keyDown stays true for one frame
      // only. A down and an up in the same frame set both marks.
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
      // A finger lifted and put down again within one frame: the old entry goes so that each id
      // stays unique, and the new one joins the end to keep the down order. The first tap's up
      // then remains only in pointerEvents_.
      if (p) std::erase_if(pointers_, [&](const Pointer& q) { return q.id == e.finger; });
      pointers_.push_back({e.finger, at, at, glm::vec2(0), true, false});
      return;
    }
    case Type::PointerMove: {
      Pointer* p = findPointer(e.finger);
      if (!p || p->released) return;
      pointerEvents_.push_back(e);
      const glm::vec2 at(e.x, e.y);
      // Must come before position is overwritten below. The sum is kept apart from the pointer, so
      // it survives the entry being replaced in the same frame.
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
      // Set before the hook runs, so the hook already sees it; unlike background_, it is not
      // cleared by the next readInput.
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
    case Type::GamepadAxis:
      // A NaN would pass through the clamp and count as movement in directValue, so the last good
      // value stands instead.
      if (static_cast<std::size_t>(e.pad) < pad_.size() && std::isfinite(e.value)) {
        pad_[static_cast<std::size_t>(e.pad)] = std::clamp(e.value, -1.f, 1.f);
      }
      return;
  }
}

bool Input::anyHeld(const std::vector<Key>& keys) const {
  return std::any_of(keys.begin(), keys.end(), [this](Key k) { return key(k); });
}

void Input::updateAxes(float dt) {
  for (AxisState& a : axes_) {
    const AxisBinding& b = a.binding;
    const float target = (anyHeld(b.positive) ? 1.f : 0.f) - (anyHeld(b.negative) ? 1.f : 0.f);
    if (target != 0) {
      // With value 0.5 and the opposite key taking over, the value drops to 0 and then reaches
      // -0.05 after 1/60 s at sensitivity 3; without snap it would only fall to 0.45.
      if (b.snap && a.value != 0 && (a.value > 0) != (target > 0)) a.value = 0;
      a.value = moveTowards(a.value, target, b.sensitivity * dt);
    } else {
      // Keys held both ways give target 0 too, so they let the axis fall back as a release does.
      a.value = moveTowards(a.value, 0, b.gravity * dt);
    }
  }
}

Pointer* Input::findPointer(int id) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
  return it == pointers_.end() ? nullptr : &*it;
}

// The result points into pointers_, so use it only until the next readInput, which adds and erases
// entries.
const Pointer* Input::pointer(int id) const {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
  return it == pointers_.end() ? nullptr : &*it;
}

bool Input::key(Key k) const { return index(k) < held_.size() && held_[index(k)]; }
bool Input::keyDown(Key k) const { return index(k) < down_.size() && down_[index(k)]; }
bool Input::keyUp(Key k) const { return index(k) < up_.size() && up_[index(k)]; }
bool Input::anyKeyDown() const { return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }); }

const Input::AxisState* Input::findAxis(std::string_view name) const {
  auto it = std::find_if(axes_.begin(), axes_.end(), [&](const AxisState& a) { return a.binding.name == name; });
  return it == axes_.end() ? nullptr : &*it;
}

float Input::axisValue(std::string_view name) const {
  // Screen y grows downwards, hence the minus: a move from y 300 to 280 gives -20, read as +2.
  // This comes before the binding lookup, so keys bound to this name would not be read here.
  if (name == "Mouse Y" && !overrides_.count(name)) return -mouseY_ * kMouseSensitivity;
  if (std::optional<float> direct = directValue(name)) return *direct;
  const AxisState* a = findAxis(name);
  return a ? a->value : 0;
}

float Input::keyDirection(std::string_view name) const {
  const AxisState* a = findAxis(name);
  if (!a) return 0;
  return (anyHeld(a->binding.positive) ? 1.f : 0.f) - (anyHeld(a->binding.negative) ? 1.f : 0.f);
}

std::optional<float> Input::directValue(std::string_view name) const {
  if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
  const AxisState* a = findAxis(name);
  if (!a) return std::nullopt;
  float sum = 0;
  // Kept apart from the sum because opposite inputs can cancel: both triggers fully pressed give
  // 0, which is still returned and still wins over the keys.
  bool moved = false;
  for (GamepadAxis p : a->binding.padPositive) {
    const float v = gamepadAxis(p);
    moved = moved || v != 0;
    sum += v;
  }
  for (GamepadAxis p : a->binding.padNegative) {
    const float v = gamepadAxis(p);
    moved = moved || v != 0;
    sum -= v;
  }
  if (!moved) return std::nullopt;
  return std::clamp(sum, -1.f, 1.f);
}

float Input::gamepadAxis(GamepadAxis axis) const {
  const auto i = static_cast<std::size_t>(axis);
  if (i >= pad_.size()) return 0;
  const bool trigger = axis == GamepadAxis::TriggerLeft || axis == GamepadAxis::TriggerRight;
  const float dead = trigger ? kTriggerDeadZone : kStickDeadZone;
  const float v = pad_[i];
  if (std::abs(v) <= dead) return 0;
  // Stretching from the edge of the dead zone avoids a jump there: a stick at 0.6 gives (0.6 -
  // 0.2) / 0.8 = 0.5, and one just past 0.2 gives nearly 0.
  return std::copysign((std::abs(v) - dead) / (1 - dead), v);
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
  // Written as a negated comparison so that NaN is caught along with negative numbers.
  if (!(binding.gravity >= 0) || !(binding.sensitivity >= 0)) {
    logWarning("axis '{}': gravity and sensitivity must be 0 or more; using 3", binding.name);
    if (!(binding.gravity >= 0)) binding.gravity = 3;
    if (!(binding.sensitivity >= 0)) binding.sensitivity = 3;
  }
  for (AxisState& a : axes_) {
    if (a.binding.name == binding.name) {
      // Only the binding changes; the axis keeps its current value and ramps on from there.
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
  // Stored unclamped, so a hold at 5 reads as 5; a second hold on the same name replaces the
  // first.
  overrides_[std::move(name)] = value;
}

// updateAxes keeps ramping beneath a hold, so after release the axis reads whatever the keys have
// brought it to by then, unless a pad is feeding it.
void Input::releaseAxis(std::string_view name) {
  if (auto it = overrides_.find(name); it != overrides_.end()) overrides_.erase(it);
}

}  // namespace engine

#pragma once
// The player's input, read from the platform once per frame (World::frame stage 1): keys held,
// pressed and released this frame; pointers (fingers, and the mouse as finger 0) with their phase
// this frame, for the UI to read; and named axes.
//
//   engine::Input input(world, &platform);   // adds itself to the world; null platform headless
//
// Axes and what feeds them on desktop:
//   "Horizontal", "Horizontal1"   A or Left arrow -1, D or Right arrow +1
//   "Vertical", "Vertical1"       S or Down arrow -1, W or Up arrow +1
//   "Jump"                        Space +1
//   "Mouse Y"                     upward movement of finger 0 (the mouse, while its button is
//                                 held) this frame, 0.1 per pixel, not clamped
// Key axes ramp like a desktop joystick axis: towards the keys' target at `sensitivity` units
// per second, back to 0 at `gravity` units per second once the keys are released, and through 0
// at once when the opposite key takes over (`snap`). Horizontal and Vertical use 3 and 3; Jump
// moves at once. Axes run on real time, so they keep working while the game is paused.
//
// A gamepad feeds axes directly, without a ramp: "Horizontal" is the left stick's x, "Vertical"
// the right trigger minus the left one. Sticks ignore the first 0.2 of their travel and triggers
// the first 0.1 (worn pads rest a little off centre), and the rest is stretched back to the full
// range. While a pad's axis is out of its dead zone it wins over the keys.
//
// Readers that ramp the keys their own way (a registry of on-screen controls, say) ask for
// keyDirection() and directValue() instead of the ramped value.
//
// Automation and tests hold an axis at a value (it wins over the keys until released) and inject
// events, which are read after the platform's at the next readInput, as if the user had made
// them. The platform's back action (Android's back button) arrives as Escape. Quit and Background
// are kept for the app, which decides what they mean (quit, flush the saves).
//
// It must not outlive its World.

#include "engine/core/Hook.h"
#include "engine/core/Subsystem.h"
#include "engine/input/AxisSource.h"
#include "engine/platform/InputEvent.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Platform;
class World;

enum class PointerPhase : std::uint8_t { Down, Held, Up };

struct Pointer {
  int id = 0;
  glm::vec2 position{0};
  /// Where it went down.
  glm::vec2 start{0};
  /// Movement this frame.
  glm::vec2 delta{0};
  /// It went down this frame.
  bool pressed = false;
  /// It went up this frame (a tap can do both in one frame); it is gone next frame.
  bool released = false;

  PointerPhase phase() const { return released ? PointerPhase::Up : pressed ? PointerPhase::Down : PointerPhase::Held; }
};

/// A key-driven axis, optionally fed by gamepad axes too (positive ones minus negative ones).
struct AxisBinding {
  std::string name;
  std::vector<Key> positive;
  std::vector<Key> negative;
  float gravity = 3;
  float sensitivity = 3;
  bool snap = true;
  std::vector<GamepadAxis> padPositive;
  std::vector<GamepadAxis> padNegative;
};

class Input : public Subsystem, public AxisSource {
 public:
  static constexpr float kMouseSensitivity = 0.1f;
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kTriggerDeadZone = 0.1f;

  explicit Input(World& world, Platform* platform = nullptr);
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  void readInput() override;
  /// Queued for the next readInput, after the platform's events.
  void inject(const InputEvent& event);

  /// Held now.
  bool key(Key k) const;
  /// Went down this frame.
  bool keyDown(Key k) const;
  /// Went up this frame.
  bool keyUp(Key k) const;
  bool anyKeyDown() const;
  /// The back action (Escape, Android's back button) this frame.
  bool backPressed() const { return keyDown(Key::Escape); }

  /// Pointers down now or lifted this frame, in the order they went down.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const Pointer* pointer(int id) const;
  /// This frame's pointer events in the order they arrived, for exact replays of quick gestures.
  /// (Named apart from the frame stage Subsystem::pointerEvents, which it would hide.)
  const std::vector<InputEvent>& framePointerEvents() const { return pointerEvents_; }

  float axis(std::string_view name) override { return axisValue(name); }
  float axisValue(std::string_view name) const;
  /// Where the held keys of an axis push it, before any ramp: +1, -1, or 0 (none, or both ways).
  float keyDirection(std::string_view name) const;
  /// The value a device holds the axis at directly: an automation hold, else the axis's gamepad
  /// axes when any is out of its dead zone. Nothing while neither holds it.
  std::optional<float> directValue(std::string_view name) const;
  /// A gamepad axis now, dead zone taken out (0 without a pad).
  float gamepadAxis(GamepadAxis axis) const;
  bool hasAxis(std::string_view name) const;
  /// Replaces the binding of the same name, or adds one.
  void defineAxis(AxisBinding binding);
  /// Holds an axis at a value (any name) until released; the keys do not move it meanwhile.
  void holdAxis(std::string name, float value);
  void releaseAxis(std::string_view name);

  /// A Quit event has arrived (the window was closed, the system asked the app to end).
  bool quitRequested() const { return quitRequested_; }
  /// The app went to the background this frame.
  bool wentToBackground() const { return background_; }
  /// Run when Quit or Background arrives, inside readInput.
  Hook<void()>& quitHook() { return quitHook_; }
  Hook<void()>& backgroundHook() { return backgroundHook_; }

  /// The screen size from the platform, updated by Resize events.
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

 private:
  struct AxisState {
    AxisBinding binding;
    float value = 0;
  };

  void handle(const InputEvent& e);
  void updateAxes(float dt);
  Pointer* findPointer(int id);
  const AxisState* findAxis(std::string_view name) const;
  bool anyHeld(const std::vector<Key>& keys) const;
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }

  World& world_;
  Platform* platform_;
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> frameEvents_;
  std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> down_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> up_{};
  std::vector<Pointer> pointers_;
  std::vector<InputEvent> pointerEvents_;
  std::vector<AxisState> axes_;
  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> pad_{};
  std::map<std::string, float, std::less<>> overrides_;
  float mouseY_ = 0;
  bool quitRequested_ = false;
  bool background_ = false;
  int width_ = 0, height_ = 0;
  Hook<void()> quitHook_;
  Hook<void()> backgroundHook_;
};

}  // namespace engine

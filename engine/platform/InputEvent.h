#pragma once
// What the platform layer reports each frame, free of any windowing library's types, so the input
// and UI modules (and the automation, which injects the same events) never see SDL.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : std::uint16_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right,
  Space, Escape, Return, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// Names as the automation scripts and the key map write them: "A".."Z", "0".."9", "Up", "Space",
/// "Escape", "Return", "LeftShift", "F1" ...
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

/// The analogue axes of a gamepad. Sticks read -1..1 with +1 right and up; triggers 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

/// "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight", as scripts write them.
std::string_view gamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);

struct InputEvent {
  enum class Type : std::uint8_t {
    KeyDown,
    KeyUp,
    PointerDown,  ///< a finger (or the mouse, as finger 0) touches
    PointerMove,
    PointerUp,
    Quit,         ///< the window was closed or the app asked to end
    Background,   ///< the app went to the background: flush anything unsaved
    Resize,
    GamepadAxis,  ///< a gamepad axis moved; a gamepad that goes away reports each axis at rest
  };
  Type type = Type::Quit;
  Key key = Key::Unknown;
  int finger = 0;
  /// Pointer position in window pixels, origin at the top left.
  float x = 0, y = 0;
  /// New window size for Resize.
  int width = 0, height = 0;
  /// Which gamepad axis moved, and where it is now, for GamepadAxis.
  GamepadAxis pad = GamepadAxis::LeftX;
  float value = 0;
};

}  // namespace engine

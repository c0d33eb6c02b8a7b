/*
 * Translates keys and gamepad axes to names and back through tables indexed by enum value. Lookups
 * by name are linear and case-sensitive.
 */
#include "engine/platform/InputEvent.h"

#include <array>
#include <string>

namespace engine {
namespace {

// Must follow the order of Key, since position is the only link: "A" is entry 1 because Key::A is
// 1. A missing entry would shift the names after it.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Up", "Down",
    "Left", "Right", "Space", "Escape", "Return", "Tab", "Backspace", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
    "F12"};

constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> kPadNames = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};

}  // namespace

std::string_view keyName(Key key) {
  auto i = static_cast<std::size_t>(key);
  // Values outside the enum read as "Unknown".
  return i < kNames.size() ? kNames[i] : kNames[0];
}

std::optional<Key> keyFromName(std::string_view name) {
  // Starts at 1 so that the text "Unknown" finds no key.
  for (std::size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view gamepadAxisName(GamepadAxis axis) {
  auto i = static_cast<std::size_t>(axis);
  return i < kPadNames.size() ? kPadNames[i] : "Unknown";
}

std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) {
  // Starts at 0, as LeftX is a real axis.
  for (std::size_t i = 0; i < kPadNames.size(); ++i) {
    if (kPadNames[i] == name) return static_cast<GamepadAxis>(i);
  }
  return std::nullopt;
}

}  // namespace engine

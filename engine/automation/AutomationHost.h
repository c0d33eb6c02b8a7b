#pragma once
// What the script runner needs from the running game. The app implements it over the real
// modules (UI, input, settings store, field reader, renderer); tests use a small fake.

#include "engine/automation/ScriptValue.h"
#include "engine/platform/InputEvent.h"

#include <string>

namespace engine {

class World;

/// Where a pointer goes: an object's on-screen centre, or screen pixels from the top left.
struct PointerTarget {
  std::string path;  // empty: use x, y
  float x = 0, y = 0;
};

enum class PointerAction { Down, Drag, Up };

class AutomationHost {
 public:
  virtual ~AutomationHost() = default;
  virtual World& world() = 0;

  // Each returns false with `error` saying what was missing; the runner then stops with exit 2.
  virtual bool press(const std::string& path, std::string& error) = 0;
  virtual bool pointer(PointerAction phase, int finger, const PointerTarget& target, std::string& error) = 0;
  virtual bool key(Key key, bool down, std::string& error) = 0;
  virtual bool holdAxis(const std::string& name, float value, std::string& error) = 0;
  virtual bool releaseAxis(const std::string& name, std::string& error) = 0;
  /// Moves a gamepad axis as a pad would, through the same event path.
  virtual bool gamepad(GamepadAxis axis, float value, std::string& error) = 0;
  /// `source` is a field path ("Object/Path:Component.field[0].x"), a stored key
  /// ("int:Key", "float:Key", "string:Key"), or another kind of value the host offers.
  virtual bool read(const std::string& source, ScriptValue& out, std::string& error) = 0;
  virtual bool write(const std::string& target, const ScriptValue& value, std::string& error) = 0;
  virtual bool deleteKey(const std::string& key, std::string& error) = 0;
  virtual bool screenshot(const std::string& file, std::string& error) = 0;
  /// The screen size the UI lays itself out for (a window keeps its own size).
  virtual bool screen(int width, int height, std::string& error) = 0;
  /// Runs an operation a component offers to scene buttons and relays, with the call's text
  /// `argument` (empty for none).
  virtual bool call(const std::string& object, const std::string& component, const std::string& operation,
                    const std::string& argument, std::string& error) = 0;
  /// Called once when the script is over, before its summary: ends the run as quitting would, so
  /// the stored writes are made durable. False, with `problem` saying why, when they cannot be.
  virtual bool finish(std::string& problem) = 0;
};

}  // namespace engine

#pragma once
// A persistent key-value store: string keys holding a 32-bit integer, a 32-bit float or a string.
//
// The three kinds are kept apart. A key holds exactly one kind at a time; writing it with another
// kind replaces the old value, and reading it as a kind it does not hold gives the default, just as
// if it were absent. Keys compare exactly (bytes, case included). Every write is visible to the
// next read at once; when it reaches storage is the implementation's business (see endFrame and
// flush). Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One stored value. The alternative's index is its kind: 0 integer, 1 float, 2 string.
using SettingValue = std::variant<std::int32_t, float, std::string>;

class Settings {
 public:
  Settings() = default;
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  virtual ~Settings() = default;

  /// The value of `key` when it holds an integer, else `fallback`.
  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
  /// The value of `key` when it holds a float, else `fallback`.
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  /// The value of `key` when it holds a string, else `fallback`.
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  /// True when `key` holds a value of any kind.
  bool hasKey(std::string_view key) const { return find(key) != nullptr; }

  void setInt(std::string_view key, std::int32_t value) { set(key, SettingValue(std::in_place_index<0>, value)); }
  void setFloat(std::string_view key, float value) { set(key, SettingValue(std::in_place_index<1>, value)); }
  void setString(std::string_view key, std::string_view value) {
    set(key, SettingValue(std::in_place_index<2>, value));
  }

  /// The value of `key` whatever its kind, or nullptr when absent. Valid until the next write.
  virtual const SettingValue* find(std::string_view key) const = 0;
  /// Stores `value` under `key`, replacing any value of any kind.
  virtual void set(std::string_view key, SettingValue value) = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;

  /// Called by the engine once at the end of every frame: makes the frame's writes durable together.
  virtual void endFrame() = 0;
  /// Makes every write so far durable now (on quit, or when the app goes to the background).
  /// False when some cannot be saved; they stay readable for the rest of the run.
  virtual bool flush() = 0;
  /// Empty while writes reach storage; otherwise why they do not, in words for the player ("the
  /// disk is full"). It appears when saving fails and goes when saving works again.
  virtual std::string_view saveProblem() const { return {}; }
};

}  // namespace engine

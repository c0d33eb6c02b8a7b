/*
 * Keeps settings in an ordered map whose transparent comparator finds a string_view key without
 * building a string.
 */
#include "engine/persist/MemorySettings.h"

#include <utility>

namespace engine {

const SettingValue* MemorySettings::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemorySettings::set(std::string_view key, SettingValue value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Assigning the whole variant lets the key change its kind.
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void MemorySettings::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace engine

/*
 * Typed reads over the virtual find(): get_if by index gives null for another kind, so a missing
 * key and a mismatched one both end in the fallback.
 */
#include "engine/persist/Settings.h"

namespace engine {

std::int32_t Settings::getInt(std::string_view key, std::int32_t fallback) const {
  const SettingValue* value = find(key);
  const std::int32_t* i = value ? std::get_if<0>(value) : nullptr;
  return i ? *i : fallback;
}

float Settings::getFloat(std::string_view key, float fallback) const {
  const SettingValue* value = find(key);
  // No conversion: a key holding integer 2 gives the fallback, not 2.0.
  const float* f = value ? std::get_if<1>(value) : nullptr;
  return f ? *f : fallback;
}

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
  const SettingValue* value = find(key);
  const std::string* s = value ? std::get_if<2>(value) : nullptr;
  return s ? *s : std::string(fallback);
}

}  // namespace engine

#pragma once
// Settings that live for one run only: the store of tests and headless runs, and the map that the
// SQLite store serves its reads from.

#include "engine/persist/Settings.h"

#include <cstddef>
#include <functional>
#include <map>

namespace engine {

class MemorySettings final : public Settings {
 public:
  const SettingValue* find(std::string_view key) const override;
  void set(std::string_view key, SettingValue value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override { values_.clear(); }
  void endFrame() override {}
  bool flush() override { return true; }

  std::size_t size() const { return values_.size(); }

 private:
  std::map<std::string, SettingValue, std::less<>> values_;
};

}  // namespace engine

#pragma once
// How game components reach the settings store: the app registers one Store with the world,
//
//   engine::SqliteSettings settings(...);
//   Store store(settings);
//   world.addSubsystem(store);              // and engine::SettingsCommit for the end-of-frame commit
//
// and a component asks `Store::of(world())`. A world-level lookup rather than a process-wide
// slot, so each test builds its own world with its own MemorySettings and nothing leaks between
// them. A component that finds no store skips its keys, as it would any other missing object.
//
// The Store only hands the settings out; committing them at the end of each frame stays with
// engine::SettingsCommit. Keys are read and written through the registry in StoredKeys.h.

#include "engine/core/Subsystem.h"
#include "engine/persist/Settings.h"

namespace engine {
class World;
}

class Store : public engine::Subsystem {
 public:
  explicit Store(engine::Settings& settings) : settings_(settings) {}
  engine::Settings& settings() const { return settings_; }

  /// The settings of `world`'s Store, or null when the app registered none.
  static engine::Settings* of(const engine::World& world);

 private:
  engine::Settings& settings_;
};

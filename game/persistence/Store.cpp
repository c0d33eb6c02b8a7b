/*
 * Resolves a world to its settings by a fresh subsystem lookup per call.
 */
#include "game/persistence/Store.h"

#include "engine/core/World.h"

engine::Settings* Store::of(const engine::World& world) {
  Store* store = world.subsystem<Store>();
  return store ? &store->settings() : nullptr;
}

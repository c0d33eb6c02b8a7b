/*
 * Places a row of template copies on start and keeps references to them.
 */
#include "engine/assets/SpawnOnStart.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

void SpawnOnStart::describe(Fields& f) {
  Component::describe(f);
  f("prefab", prefab);
  f("count", count);
  f("spacing", spacing);
  f("parent", parent);
}

void SpawnOnStart::onStart() {
  spawned_.clear();
  if (prefab.empty()) {
    logWarning("'{}': SpawnOnStart has no prefab to place", object().path());
    return;
  }
  Transform* under = parent ? &parent->transform() : nullptr;
  for (int i = 0; i < count; ++i) {
    Placement placement;
    placement.parent = under;
    // The offset is in this object's space and the result in world space: with spacing (2, 0, 0)
    // the copies sit at local x 0, 2, 4.
    placement.position = transform().transformPoint(spacing * static_cast<float>(i));
    placement.rotation = transform().rotation();
    Object* copy = spawnTemplate(world(), prefab.name, placement);
    // The first failure ends the row; copies already placed stay.
    if (!copy) return;
    spawned_.emplace_back(copy);
  }
}

}  // namespace engine

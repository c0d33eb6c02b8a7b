#pragma once
// Class-level helpers many components share: transform snapshots, the wiring of a checkpoint
// marker's trigger callables, switching one object for another, and a product's position among
// the product names.

#include <utility>

#include "game/common/ProductNames.h"
#include "game/common/TransfromObj.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

class Notification {
 public:
  /// A new snapshot of the transform's world position and world Euler angles.
  static TransfromObj GetTransformValues(const engine::Transform& transform);
  /// Sets the world position first, then the world Euler angles.
  static void SetTransformValues(engine::Transform& transform, const TransfromObj& values);

  /// Stores the three callables as the marker's TriggerEnter, TriggerStay and TriggerExit. Any
  /// type with those three members will do (the checkpoint marker is a gameplay component);
  /// a missing marker is skipped.
  template <class FinishPoint, class Enter, class Stay, class Exit>
  static void SetEvents(FinishPoint* point, Enter&& enter, Stay&& stay, Exit&& exit) {
    if (!point) return;
    point->TriggerEnter = std::forward<Enter>(enter);
    point->TriggerStay = std::forward<Stay>(stay);
    point->TriggerExit = std::forward<Exit>(exit);
  }

  /// Deactivates `off`, then activates `on`; a missing one is skipped.
  static void SetActiveOther(engine::Object* off, engine::Object* on);

  /// The zero-based position of the value's name among the product names in declaration order;
  /// 0 for a value that has no name.
  static int GetEnumIndex(ProductNames value);
};

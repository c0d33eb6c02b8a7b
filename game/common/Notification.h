#pragma once
// Class-level helpers many components share: transform snapshots, the wiring of a checkpoint
// marker's trigger callables, the in-game message panel, switching one object for another, and a
// product's position among the product names.
//
// The message panel is the gameplay scene's: the gameplay controller hands its Notificationpanel
// to SetPanel when it is created. The panel goes with its scene, so in the menu `panel()` reads
// empty and a note does nothing. Layout the notes expect:
//
//   panel
//     frame                 (first child)
//       ...
//       message             (second child: a Text on it or below it)
//       button row          (third child)
//         ...
//         close button      (second child: a plain close, wired in the scene)
//         action button     (third child: a Button whose next press runs a note's action)

#include "engine/core/Ref.h"
#include "game/common/ProductNames.h"
#include "game/common/TransfromObj.h"
#include "game/input/Delegates.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace engine {
class Button;
class Object;
class Trackable;
class Transform;
}  // namespace engine

class Notification {
 public:
  /// A new snapshot of the transform's world position and world Euler angles.
  static TransfromObj GetTransformValues(const engine::Transform& transform);
  /// Sets the world position first, then the world Euler angles. An object with a RigidBody is
  /// teleported there (RigidBody::teleport), so an interpolated body shows no motion in between.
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

  /// The message panel of the loaded gameplay scene, or null.
  static engine::Object* panel();
  /// Called by the gameplay controller with its Notificationpanel when it is created.
  static void SetPanel(engine::Object* notificationPanel);

  /// Shows `message` with the plain close button (the action button is hidden).
  static void Note(std::string_view message);
  /// Shows `message` with the action button; the action runs on that button's next press and is
  /// then detached, so a second press does not run it again. Callables of `action` whose target
  /// is gone by then are skipped.
  static void Note(std::string_view message, CommonDelgate action);
  /// The same with one callable bound to `target`.
  static void Note(std::string_view message, const engine::Trackable& target, std::function<void()> action);

  /// Deactivates `off`, then activates `on`; a missing one is skipped.
  static void SetActiveOther(engine::Object* off, engine::Object* on);

  /// The zero-based position of the value's name among the product names in declaration order;
  /// 0 for a value that has no name.
  static int GetEnumIndex(ProductNames value);

 private:
  /// Detaches from the action button the action attached under `attachment`.
  static void Removelistoner(engine::Button& button, const engine::Trackable& attachment);

  static inline engine::Ref<engine::Object> s_panel;
};

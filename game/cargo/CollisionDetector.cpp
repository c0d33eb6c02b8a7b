/*
 * Relays collision contacts to the call lists Enter, Stay and Exit. The body is frozen at
 * creation, the lists are checked at start, and a contact then invokes the matching list with the
 * collision as its argument.
 */
#include "game/cargo/CollisionDetector.h"

#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "game/cargo/TriggerDetector.h"

void CollisionDetector::onCreate() { TriggerDetector::FreezeBody(*this); }

void CollisionDetector::onStart() {
  CheckCalls(Enter, object().path() + " Enter");
  CheckCalls(Stay, object().path() + " Stay");
  CheckCalls(Exit, object().path() + " Exit");
}

void CollisionDetector::onCollisionEnter(const engine::Collision& collision) {
  // Testing for calls first spares an unwired relay the path lookup on a contact.
  if (!Enter.empty()) InvokeCalls(Enter, object().path(), collision);
}

void CollisionDetector::onCollisionStay(const engine::Collision& collision) {
  if (!Stay.empty()) InvokeCalls(Stay, object().path(), collision);
}

void CollisionDetector::onCollisionExit(const engine::Collision& collision) {
  if (!Exit.empty()) InvokeCalls(Exit, object().path(), collision);
}

void CollisionDetector::describe(engine::Fields& f) {
  f("Enter", Enter);
  f("Stay", Stay);
  f("Exit", Exit);
}

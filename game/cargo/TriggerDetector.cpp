/*
 * Relays trigger contacts to the call lists Enter, Stay and Exit, handing over the other collider.
 * The lists are checked once at start, and a contact with an empty list does nothing.
 */
#include "game/cargo/TriggerDetector.h"

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Fields.h"

// Static and taking any component, so that CollisionDetector can apply the same freeze to its own
// object.
void TriggerDetector::FreezeBody(engine::Component& relay) {
  if (auto* body = relay.getComponent<engine::RigidBody>()) {
    body->useGravity = false;
    body->constraints = engine::Freeze::All;
  }
}

void TriggerDetector::onCreate() { FreezeBody(*this); }

void TriggerDetector::onStart() {
  CheckCalls(Enter, object().path() + " Enter");
  CheckCalls(Stay, object().path() + " Stay");
  CheckCalls(Exit, object().path() + " Exit");
}

void TriggerDetector::onTriggerEnter(engine::Collider& other) {
  // The argument is the address of a reference, so the called operation gets a real collider and
  // not null.
  if (!Enter.empty()) InvokeCalls(Enter, object().path(), &other);
}

void TriggerDetector::onTriggerStay(engine::Collider& other) {
  if (!Stay.empty()) InvokeCalls(Stay, object().path(), &other);
}

void TriggerDetector::onTriggerExit(engine::Collider& other) {
  if (!Exit.empty()) InvokeCalls(Exit, object().path(), &other);
}

void TriggerDetector::describe(engine::Fields& f) {
  f("Enter", Enter);
  f("Stay", Stay);
  f("Exit", Exit);
}

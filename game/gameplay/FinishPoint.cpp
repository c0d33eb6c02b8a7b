/*
 * Forwards the marker's trigger events to the callables set on it; an event whose callable is
 * empty is dropped.
 */
#include "game/gameplay/FinishPoint.h"

void FinishPoint::onTriggerEnter(engine::Collider& other) {
  if (TriggerEnter) TriggerEnter(other);
}

void FinishPoint::onTriggerStay(engine::Collider& other) {
  if (TriggerStay) TriggerStay(other);
}

void FinishPoint::onTriggerExit(engine::Collider& other) {
  if (TriggerExit) TriggerExit(other);
}

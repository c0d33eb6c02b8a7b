/*
 * Turns Target on at creation, doing nothing when the reference resolves to null.
 */
#include "game/common/Activator.h"

#include "engine/reflect/Fields.h"

void Activator::onCreate() {
  if (engine::Object* target = Target.get()) target->setActive(true);
}

void Activator::describe(engine::Fields& f) { f("Target", Target); }

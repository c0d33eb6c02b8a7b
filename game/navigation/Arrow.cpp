/*
 * Turns its object on each update to face the held target, and leaves its rotation alone while
 * there is none.
 */
#include "game/navigation/Arrow.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Fields.h"

void Arrow::SetTarget(engine::Transform* _target) { target.reset(_target ? &_target->object() : nullptr); }

void Arrow::onUpdate() {
  if (engine::Object* goal = target.get()) transform().lookAt(goal->transform().position());
}

void Arrow::describe(engine::Fields& f) { f("target", target); }

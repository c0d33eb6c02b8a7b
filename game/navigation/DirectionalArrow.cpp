/*
 * Keeps one shared arrow per world aimed at a goal: the static SetTarget poses it once, then
 * onUpdate keeps turning it towards the goal.
 */
#include "game/navigation/DirectionalArrow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Fields.h"
#include "game/common/Notification.h"

void DirectionalArrow::SetTarget(engine::World& world, engine::Transform* _target, bool _isAnimate) {
  DirectionalArrow& arrow = Instance(world);
  arrow.target.reset(_target ? &_target->object() : nullptr);
  // A null goal leaves the arrow at its last pose, but the animator is still switched below.
  if (_target) {
    Notification::SetTransformValues(arrow.transform(), Notification::GetTransformValues(*_target));
    // This must follow the pose copy, which sets the position anew.
    arrow.transform().translate(engine::kUp * 2.0f, engine::Space::World);
  }
  if (engine::Animator* a = arrow.animator.get()) a->setEnabled(_isAnimate);
}

void DirectionalArrow::onUpdate() {
  if (engine::Object* goal = target.get()) transform().lookAt(goal->transform().position());
}

void DirectionalArrow::describe(engine::Fields& f) {
  f("target", target);
  f("animator", animator);
}

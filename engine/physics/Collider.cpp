/*
 * Ties a collider's life to its world's physics: creation registers it, enabling or a field write
 * marks it changed, and destruction removes it. The later hooks do nothing while physics_ is null,
 * as in a world without physics. Finding the attached body needs no physics, only the transform
 * chain.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Fields.h"

namespace engine {

// Starts at the collider's own object, so a body there wins over one on a parent. A disabled or
// dead body is passed over and the search goes on upward.
RigidBody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& c : t->object().components()) {
      auto* body = dynamic_cast<RigidBody*>(c.get());
      if (body && body->alive() && body->enabled()) return body;
    }
  }
  return nullptr;
}

void Collider::onCreate() {
  if (physics_) return;
  if (PhysicsWorld* p = world().subsystem<PhysicsWorld>()) {
    p->add(*this);
  } else {
    logDebug("collider on '{}' is in a world without physics; it does nothing", object().path());
  }
}

void Collider::markChanged() {
  if (physics_) physics_->changed(*this);
}

void Collider::onEnable() { markChanged(); }

void Collider::onDisable() {
  if (!physics_) return;
  physics_->endContacts(*this);
  physics_->changed(*this);
}

void Collider::onDestroy() {
  if (physics_) physics_->remove(*this);
}

void Collider::onFieldsWritten() { markChanged(); }


void Collider::describe(Fields& f) {
  f("isTrigger", isTrigger);
  f("center", center);
}

}  // namespace engine

/*
 * Registers a joint with its world's physics and passes on what changes afterwards. Creation adds
 * the joint and destruction removes it, while enabling and disabling only mark the physics dirty.
 * Without physics the joint stays inert, and no hook reports it.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Fields.h"

namespace engine {

void ConfigurableJoint::setAngularLimit(int axisIndex, float low, float high) {
  // The index subscripts both vectors below, so a bad one is logged and leaves the limits as they
  // were. Index 1 with a limit of 30 sets the y parts to -30 and 30.
  if (axisIndex < 0 || axisIndex > 2) {
    logError("joint on '{}': angular axis {} is not 0, 1 or 2", object().path(), axisIndex);
    return;
  }
  lowAngularLimit[axisIndex] = low;
  highAngularLimit[axisIndex] = high;
}

void ConfigurableJoint::reconfigure() {
  // Only raises a flag on the slot; nothing is rebuilt during this call.
  if (slot_) slot_->reconfigure = true;
}

// A slot alone is not enough, since it can exist while its constraint is unset.
bool ConfigurableJoint::active() const { return slot_ && slot_->constraint; }

void ConfigurableJoint::onCreate() {
  if (physics_) return;
  if (PhysicsWorld* p = world().subsystem<PhysicsWorld>()) p->add(*this);
}

void ConfigurableJoint::onEnable() {
  if (physics_) physics_->markDirty();
}

void ConfigurableJoint::onDisable() {
  if (physics_) physics_->markDirty();
}

void ConfigurableJoint::onDestroy() {
  if (physics_) physics_->remove(*this);
}


void ConfigurableJoint::describe(Fields& f) {
  f("connectedBody", connectedBody);
  f("anchor", anchor);
  f("axis", axis);
  f("secondaryAxis", secondaryAxis);
  f("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
  f("connectedAnchor", connectedAnchor);
  f("xMotion", xMotion);
  f("yMotion", yMotion);
  f("zMotion", zMotion);
  f("angularXMotion", angularXMotion);
  f("angularYMotion", angularYMotion);
  f("angularZMotion", angularZMotion);
  f("linearLimit", linearLimit);
  f("lowAngularLimit", lowAngularLimit);
  f("highAngularLimit", highAngularLimit);
  f("enableCollision", enableCollision);
}

}  // namespace engine

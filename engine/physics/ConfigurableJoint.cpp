#include "engine/physics/ConfigurableJoint.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void ConfigurableJoint::setAngularLimit(int axisIndex, float low, float high) {
  if (axisIndex < 0 || axisIndex > 2) {
    logError("joint on '{}': angular axis {} is not 0, 1 or 2", object().path(), axisIndex);
    return;
  }
  lowAngularLimit[axisIndex] = low;
  highAngularLimit[axisIndex] = high;
}

void ConfigurableJoint::reconfigure() {
  if (slot_) slot_->reconfigure = true;
}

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

}  // namespace engine

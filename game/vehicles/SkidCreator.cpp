/*
 * Counts physics steps, probes straight down on the fifth and extends a mark strip where the probe
 * meets field ground.
 */
#include "game/vehicles/SkidCreator.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Fields.h"

namespace {

/// The ground the field generator makes; only it takes marks.
constexpr const char* kFieldGround = "Fields";

}  // namespace

void SkidCreator::onPhysicsStep() {
  if (!isCreate) return;
  delay += 1;
  if (delay < kStepsPerMark) return;
  // The count restarts before the probe, so a miss also waits five steps instead of probing again
  // on the next one.
  delay = 0;

  engine::PhysicsWorld* physics = world().subsystem<engine::PhysicsWorld>();
  if (!physics) return;
  engine::RaycastHit hit;
  if (!physics->raycast(transform().position(), -engine::kUp, kReach, hit)) return;
  if (hit.collider->object().name() != kFieldGround) return;
  skidmarks::SkidMarks* marks = skit.get();
  if (!marks) {
    if (!warnedNoMarks_) engine::logWarning("SkidCreator on '{}': no skid marks (skit) to lay a mark in", object().path());
    // Not cleared here, so a missing `skit` is logged once rather than at every mark.
    warnedNoMarks_ = true;
    return;
  }
  // The returned index goes into the next call as the point to link from.
  lastSkidmark = marks->addSkidMark(hit.point, hit.normal, 1.f, lastSkidmark);
}

void SkidCreator::describe(engine::Fields& f) {
  f("skit", skit);
  f("isCreate", isCreate);
  f("lastSkidmark", lastSkidmark);
  f("delay", delay);
}

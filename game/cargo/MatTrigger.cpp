/*
 * Takes a load piece from its resting place to its single drop. Start-up records the local pose
 * and begins a kinematic hold, showing the piece again restores that pose and repeats the hold,
 * and the first foreign contact ends the cycle. The isTriggered latch tells these paths whether
 * the piece has already dropped.
 */
#include "game/cargo/MatTrigger.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Fields.h"
#include "game/common/CoroutineHandler.h"

#include <array>

namespace {

constexpr float kKinematicStart = 2;
constexpr float kGoneAfterDrop = 5;

// What a piece may touch without having dropped: its carrier, other pieces, the stations.
constexpr std::array<const char*, 4> kStillOnBoard = {"matCarrier", "material", "DropStation", "LoadStation"};

}  // namespace

void MatTrigger::holdStill() {
  if (auto* body = getComponent<engine::RigidBody>()) body->isKinematic = true;
  CoroutineHandler::DoDelay(*this, kKinematicStart, [this] { ActiveRigidBody(); });
}

void MatTrigger::onStart() {
  CheckCalls(DropEvent, object().path() + " DropEvent");
  place_ = transform().localPosition();
  placeRotation_ = transform().localRotation();
  holdStill();
}

// Before onStart the recorded place is still the zero default, so restoring it then would move the
// piece to its parent's origin.
void MatTrigger::onEnable() {
  // Shown again by a filling load: a new piece in the old one's place, settling like the first.
  if (!started() || isTriggered) return;
  transform().setLocal(place_, placeRotation_);
  holdStill();
}

void MatTrigger::ActiveRigidBody() {
  if (auto* body = getComponent<engine::RigidBody>()) body->isKinematic = false;
}

void MatTrigger::onCollisionEnter(const engine::Collision& collision) {
  if (isTriggered) return;
  const engine::Object& other = collision.object();
  for (const char* tag : kStillOnBoard) {
    if (other.compareTag(tag)) return;
  }
  // Latched before the event and the delayed destruction, so later bounces cannot raise a second
  // drop.
  isTriggered = true;
  // Unparenting comes before the event: kr_Kipper counts a piece as carried only while it is a
  // child of the load's root.
  transform().setParent(nullptr, true);
  InvokeCalls(DropEvent, object().path() + " DropEvent");
  world().destroy(object(), kGoneAfterDrop);
}

void MatTrigger::onDisable() {
  if (auto* body = getComponent<engine::RigidBody>()) body->isKinematic = true;
}

void MatTrigger::describe(engine::Fields& f) { f("DropEvent", DropEvent); }

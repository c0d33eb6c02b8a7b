/*
 * Joins an implement's body to a vehicle and releases it again. Receiver stores the vehicle's
 * points, and Attach uses them to move the implement, add the joint and fill the vehicle's hooks,
 * one of which leads back to Detach. The points, _joint and actions carry what Attach set up over
 * to Detach, and Attacher switches on the stuck check in onPhysicsStep. Delayed calls to ResetRig
 * and ActiveCollider turn the body dynamic and kinematic.
 */
#include "game/machines/IJointAble.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/common/CoroutineHandler.h"
#include "game/gameplay/GameManager.h"
#include "game/machines/AttachmentPoint.h"

#include <glm/geometric.hpp>

namespace {

constexpr float kFreeAfter = 0.5f;
constexpr float kHookBackAfterDetach = 2;
constexpr float kHookOnAfterStart = 3;
constexpr float kStuckSpeed = 0.5f;
constexpr float kNudge = 0.5f;

const CallTable<IJointAble>& callTable() {
  static const CallTable<IJointAble> table = [] {
    CallTable<IJointAble> t;
    t.addCollider("Receiver", &IJointAble::Receiver);
    return t;
  }();
  return table;
}

}  // namespace

void IJointAble::playSound() const {
  if (engine::AudioSource* sound = AttachShound.get()) sound->play();
}

void IJointAble::onStart() {
  kr_Trailler::onStart();
  CoroutineHandler::DoDelay(*this, kHookOnAfterStart, [this] { ActiveCollider(); });
}

void IJointAble::Receiver(engine::Collider& col) {
  if (!col.object().compareTag("Huk") || isAttached) return;
  // Looked up before the hook trigger goes off, so a contact that yields no points leaves the
  // implement ready for the next one.
  std::vector<engine::Ref<AttachmentPoint>> points = AttachmentPoint::OfHook(col);
  if (points.empty()) return;
  if (engine::Collider* hook = _Hukcolider.get()) hook->setEnabled(false);
  OthervehicleAttachmentPoint = std::move(points);
  Attach();
}

void IJointAble::Attach() {
  AttachmentPoint* towing = OthervehicleAttachmentPoint.size() > 1 ? OthervehicleAttachmentPoint[0].get() : nullptr;
  AttachmentPoint* root = towing ? OthervehicleAttachmentPoint[1].get() : nullptr;
  // Both points are checked before Attach changes anything, so when one is missing the stand, pose
  // and joint stay as they were.
  if (!towing || !root) return;
  if (engine::Object* stand = Stand.get()) stand->setActive(false);

  engine::Transform& self = transform();
  const glm::vec3 hitch = attachmentPoint ? attachmentPoint->transform().position() : self.position();
  // With the origin at 10, the hitch at 12 and the towing point at 15 along one axis, the target
  // is 10 - (12 - 15) = 13, which brings the hitch to 15.
  const glm::vec3 to = self.position() - (hitch - towing->point().position());
  if (engine::RigidBody* rb = body()) rb->teleport(to, self.rotation());
  else self.setPosition(to);

  // The move has to come first, because the joint's limits count from the pose the bodies have
  // when it is made.
  if (!_joint) _joint.reset(&object().addComponent<engine::ConfigurableJoint>());
  isAttached = true;
  playSound();
  engine::ConfigurableJoint& joint = *_joint;
  joint.connectedBody = towing->connnetedBody;
  joint.setLinearMotion(engine::JointMotion::Locked);
  joint.enableCollision = true;
  // Indices 0, 1 and 2 are X, Y and Z, and the one-value form is symmetric: 10 allows -10 to 10.
  joint.setAngularLimit(2, 10);
  joint.setAngularLimit(1, 90);
  joint.setAngularLimit(0, -30, 30);
  joint.setAngularMotion(engine::JointMotion::Limited);
  root->isAttached = true;
  // This delay is shorter than the parking delay in Detach, so even an implement released at once
  // is freed first and parked afterwards.
  CoroutineHandler::DoDelay(*this, kFreeAfter, [this] { ResetRig(); });

  Attacher.reset(root->getComponent<IVehicleInput>());
  actions.reset(root->getComponent<IMachineActions>());
  if (IMachineActions* machine = actions.get()) {
    machine->Deattaching().set(*this, [this] { Detach(); });
    // Assignment replaces whatever the slot held, so an implement with an empty TaskDelgate leaves
    // the vehicle offering no task.
    machine->TaskCheckDelegate() = TaskDelgate;
    machine->StorageAmountDelegate() = StorageAmountDelegate;
  }
  if (GameManager* gm = GameManager::instance.get()) {
    gm->checkDetachingStatus();
    gm->checktaskStatus();
    gm->OnAttachment();
  }
}

void IJointAble::Detach() {
  if (engine::ConfigurableJoint* joint = _joint.get()) {
    // Off at once, so no physics step before the end of the frame still holds the implement.
    joint->setEnabled(false);
    world().destroy(*joint);
  }
  // Forgetting the joint makes the next Attach add a new one instead of reusing the one being
  // destroyed.
  _joint.reset();
  if (engine::Object* stand = Stand.get()) stand->setActive(true);
  playSound();
  isAttached = false;
  if (AttachmentPoint* root = OthervehicleAttachmentPoint.size() > 1 ? OthervehicleAttachmentPoint[1].get() : nullptr) {
    root->isAttached = false;
  }
  CoroutineHandler::DoDelay(*this, kHookBackAfterDetach, [this] { ActiveCollider(); });
  if (IMachineActions* machine = actions.get()) {
    machine->Deattaching().clear();
    machine->TaskCheckDelegate().clear();
    machine->AIDelegate().clear();
    machine->StorageAmountDelegate().clear();
  }
  isTask = false;
  Attacher.reset();
  if (engine::RigidBody* rb = body()) rb->setVelocity(glm::vec3(0));
  if (GameManager* gm = GameManager::instance.get()) {
    gm->checkDetachingStatus();
    gm->checktaskStatus();
  }
}

void IJointAble::ActiveCollider() {
  // An implement hitched before the delay ran out must stay dynamic, or it could not follow its
  // vehicle.
  if (engine::RigidBody* rb = body(); rb && !isAttached) rb->isKinematic = true;
  if (engine::Collider* hook = _Hukcolider.get()) hook->setEnabled(true);
}

void IJointAble::ResetRig() {
  if (engine::RigidBody* rb = body()) rb->isKinematic = false;
}

void IJointAble::onPhysicsStep() {
  kr_Trailler::onPhysicsStep();
  IVehicleInput* attacher = Attacher.get();
  engine::RigidBody* rb = body();
  if (!attacher || attacher->throttleInput() == 0 || !rb) return;
  if (glm::length(rb->velocity()) > kStuckSpeed) return;
  // This line is reached on each stuck step; without the isInvoking test every step would queue
  // another check.
  if (!isInvoking("boolinvoker")) invoke("boolinvoker", 1, [this] { boolinvoker(); });
  if (stuck) {
    rb->setVelocity(transform().forward() * kNudge);
    // One nudge per check: the flag has to be earned again by the next boolinvoker.
    stuck = false;
  }
}

void IJointAble::boolinvoker() {
  IVehicleInput* attacher = Attacher.get();
  engine::RigidBody* rb = body();
  // The conditions are tested afresh because the throttle or speed may have changed during the
  // second of waiting.
  if (attacher && attacher->throttleInput() != 0 && rb && glm::length(rb->velocity()) <= kStuckSpeed) stuck = true;
}

void IJointAble::describe(engine::Fields& f) {
  kr_Trailler::describe(f);
  f("attachmentPoint", attachmentPoint);
  f("Stand", Stand);
  f("_Hukcolider", _Hukcolider);
  f("Gap", Gap);
  f("AttachShound", AttachShound);
}

bool IJointAble::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args) || kr_Trailler::Call(operation, args);
}

bool IJointAble::HasCall(std::string_view operation) const {
  return callTable().has(operation) || kr_Trailler::HasCall(operation);
}

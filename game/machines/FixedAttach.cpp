/*
 * Moves an implement between two states: a loose object with a body and a live hook trigger, and a
 * bodiless child of a vehicle's mount. FixedReciver checks the contact and stores the points,
 * Attach uses them and fills the vehicle's delegates, and Detach undoes both. SetCollider runs
 * last, after a delay, and makes the implement ready to be hitched again.
 */
#include "game/machines/FixedAttach.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Fields.h"
#include "game/gameplay/GameManager.h"
#include "game/input/WorkToggle.h"
#include "game/machines/AttachmentPoint.h"

namespace {

constexpr float kSettleAfterDetach = 2;

const CallTable<FixedAttach>& callTable() {
  static const CallTable<FixedAttach> table = [] {
    CallTable<FixedAttach> t;
    t.addCollider("FixedReciver", &FixedAttach::FixedReciver);
    return t;
  }();
  return table;
}

}  // namespace

void FixedAttach::playSound() const {
  if (engine::AudioSource* sound = AttachSound.get()) sound->play();
}

void FixedAttach::FixedReciver(engine::Collider& col) {
  // Whether it is already mounted is not asked: its hook trigger is off while it is.
  if (!col.object().compareTag("Huk")) return;
  std::vector<engine::Ref<AttachmentPoint>> points = AttachmentPoint::OfHook(col);
  if (points.empty()) return;
  // Switched off only once the points are known to be good, so a rejected hook leaves the trigger
  // ready for another contact.
  if (engine::Collider* hook = _collider.get()) hook->setEnabled(false);
  point = std::move(points);
  Attach();
}

void FixedAttach::Attach() {
  AttachmentPoint* mount = point.size() > 1 ? point[1].get() : nullptr;
  if (!mount) return;
  engine::Transform& self = transform();
  engine::Transform& at = mount->point();
  const glm::vec3 hitch = attachmentPoint ? attachmentPoint->transform().position() : self.position();
  // Shifts the implement by the gap between its hitch point and the mount. With the origin at 10,
  // the hitch at 11 and the mount at 15 along one axis, the origin goes to 14 and the hitch meets
  // the mount at 15.
  const glm::vec3 to = self.position() - (hitch - at.position());
  // Only the mount's yaw is used: a yaw of 90 gives 270, with pitch and roll set to zero whatever
  // the slope.
  const glm::quat facing = engine::eulerToQuat({0, at.eulerAngles().y + 180, 0});
  engine::RigidBody* body = getComponent<engine::RigidBody>();
  if (body) body->teleport(to, facing);
  else self.setPositionAndRotation(to, facing);
  self.setParent(&at, true);
  if (body) {
    // Off at once, so its colliders join the vehicle's body from the next step on.
    body->setEnabled(false);
    world().destroy(*body);
  }
  isAttached = true;
  playSound();
  actions.reset(mount->getComponent<IMachineActions>());
  // A mount without IMachineActions still carries the implement, but no delegates are written, so
  // the vehicle gets no Detach from here.
  if (IMachineActions* machine = actions.get()) {
    machine->Deattaching().set(*this, [this] { Detach(); });
    machine->TaskCheckDelegate() = TaskDelegate;
    machine->SeedChangerDelegate() = SeedChangerDelegate;
  }
  if (GameManager* gm = GameManager::instance.get()) {
    gm->checkDetachingStatus();
    gm->checktaskStatus();
    gm->OnAttachment();
  }
}

// The implement keeps its own TaskDelegate when the vehicle's are cleared, so its work can still
// be forced off afterwards. A working implement stops on the first flip; an idle one is flipped on
// and then off again.
void FixedAttach::Detach() {
  transform().setParent(nullptr, true);
  // Attach destroyed the earlier body, so a new one is added here.
  object().addComponent<engine::RigidBody>().mass = kDroppedMass;
  isAttached = false;
  playSound();
  // The hook trigger stays off during this wait, so the implement does not hitch straight back
  // onto the vehicle it has just left.
  invoke("SetCollider", kSettleAfterDetach, [this] { SetCollider(); });
  if (IMachineActions* machine = actions.get()) {
    machine->Deattaching().clear();
    machine->TaskCheckDelegate().clear();
    machine->SeedChangerDelegate().clear();
    machine->AIDelegate().clear();
  }
  // No implement is left working once it is off the vehicle.
  ForceWork(TaskDelegate, false);
  if (GameManager* gm = GameManager::instance.get()) {
    gm->checkDetachingStatus();
    gm->checktaskStatus();
  }
}

void FixedAttach::SetCollider() {
  // Without an enabled body the trigger stays off and nothing is frozen, yet the levelling below
  // still runs and keeps the yaw.
  if (engine::RigidBody* body = getComponent<engine::RigidBody>(); body && body->enabled()) {
    body->constraints = engine::Freeze::All;
    if (engine::Collider* hook = _collider.get()) hook->setEnabled(true);
  }
  transform().setEulerAngles({0, transform().eulerAngles().y, 0});
}

void FixedAttach::describe(engine::Fields& f) {
  f("_collider", _collider);
  f("attachmentPoint", attachmentPoint);
  f("Gap", Gap);
  f("AttachSound", AttachSound);
}

bool FixedAttach::Call(std::string_view operation, const CallArgs& args) { return callTable().call(*this, operation, args); }

bool FixedAttach::HasCall(std::string_view operation) const { return callTable().has(operation); }

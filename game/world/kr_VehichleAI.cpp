/*
 * StartAI plans a path, and from then on each physics step lets MovementAI choose the target and
 * compute the inputs, which UpdateInput sends to the vehicle. A turn is a routine running
 * alongside: it never writes to the vehicle itself but changes isBrake, isReversing and, in the
 * loop turn, target, which MovementAI reads on its next step. vehicleStats gates the step, so
 * nothing is driven unless it is AI. onStart finds the vehicle, generator, body and machine that
 * the rest relies on.
 */
#include "game/world/kr_VehichleAI.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Fields.h"
#include "game/input/WorkToggle.h"
#include "game/machines/HarvesterController.h"
#include "game/world/WPManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kHurdles = "Hurdles";
constexpr const char* kReset = "reset";
constexpr float kHalfThrottle = 0.5f;
// Full lock at 10 degrees of heading error.
constexpr float kSteerPerDegree = 0.1f;
constexpr float kDegrees = 57.29578f;

// Built on first use and shared by every instance; the strings are the operation names that Call
// and HasCall accept.
const CallTable<kr_VehichleAI>& callTable() {
  static const CallTable<kr_VehichleAI> table = [] {
    CallTable<kr_VehichleAI> t;
    t.add("StartAI", &kr_VehichleAI::StartAI)
        .add("StopAI", &kr_VehichleAI::StopAI)
        .addCollision("CollisionEnter", &kr_VehichleAI::CollisionEnter)
        .addCollision("CollisionExit", &kr_VehichleAI::CollisionExit);
    return t;
  }();
  return table;
}

}  // namespace

void kr_VehichleAI::onStart() {
  wpManager.reset(world().findFirst<WPManager>());
  controller.reset(getComponent<IVehicleInput>());
  m_rigidbody.reset(getComponent<engine::RigidBody>());
  actions.reset(getComponent<IMachineActions>());
}

// A vehicle without IMachineActions publishes nothing, yet can still be started and stopped by
// direct calls.
void kr_VehichleAI::publish(void (kr_VehichleAI::*op)()) {
  if (IMachineActions* a = actions.get()) a->AIDelegate().set(*this, [this, op] { (this->*op)(); });
}

// Takes height out of the arrival and steering sums: with the vehicle at y = 2, a waypoint at (10,
// 0, 5) becomes (10, 2, 5), leaving only the horizontal distance.
glm::vec3 kr_VehichleAI::pointAtVehicleHeight(const glm::vec3& p) const {
  return {p.x, transform().position().y, p.z};
}

glm::vec3 kr_VehichleAI::waypointTarget(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= wayPoints.size()) return target;
  const engine::Object* w = wayPoints[static_cast<std::size_t>(i)].get();
  return w ? pointAtVehicleHeight(w->transform().position()) : target;
}

void kr_VehichleAI::StartAI() {
  if (const auto* harvester = getComponent<HarvesterController>(); harvester && harvester->isFilled) return;
  WPManager* generator = wpManager.get();
  engine::Object* field = MeshTransfrom.get();
  IVehicleInput* vehicle = controller.get();
  if (!generator || !field || !vehicle) {
    engine::logError("{}: the AI driver needs {}", object().path(),
                     !generator ? "a waypoint generator in the scene"
                     : !field   ? "a field (MeshTransfrom)"
                                : "a vehicle on its object");
    return;
  }
  vehicle->IsAIActive(true);
  isPaused = false;
  wayPoints = generator->GenerateWaypoints(gap, field->transform(), transform());
  // With currentWayPoint at its default of 1, a path of one waypoint fails (1 >= 1) and a path of
  // two passes. A negative index turns into a huge unsigned number and fails as well.
  if (static_cast<std::size_t>(currentWayPoint) >= wayPoints.size()) {
    // Only a path the generator could not make is this short (it has logged why); driving it
    // would read past its end.
    engine::logError("{}: the waypoint generator made a path of {} waypoints; the AI driver does not start",
                     object().path(), wayPoints.size());
    // Undoes the IsAIActive(true) above, so a refused start leaves the vehicle with the player.
    vehicle->IsAIActive(false);
    wayPoints.clear();
    return;
  }
  target = waypointTarget(currentWayPoint);
  vehicleStats = AIStatus::AI;
  publish(&kr_VehichleAI::StopAI);
  CheckfalseAI();
}

void kr_VehichleAI::StopAI() {
  isBrake = true;
  invoke(kReset, 1, [this] { reset(); });
  vehicleStats = AIStatus::Player;
  // The turn has to end before its flags are cleared, or it could resume later and set them again.
  stopRoutine(turn_);
  isTurn = false;
  isReversing = false;
  // The waypoints' shared parent is reached through the first waypoint, so it must be destroyed
  // before the list is cleared.
  if (engine::Object* first = wayPoints.empty() ? nullptr : wayPoints.front().get()) {
    if (engine::Transform* holder = first->transform().parent()) world().destroy(holder->object());
  }
  wayPoints.clear();
  // A later StartAI therefore heads for waypoint 0 first, then 1, and makes its first turn on
  // reaching 1.
  currentWayPoint = 0;
  isPaused = false;
  if (IVehicleInput* vehicle = controller.get()) vehicle->IsAIActive(false);
  publish(&kr_VehichleAI::StartAI);
  CheckTrueAI();
}

void kr_VehichleAI::onPhysicsStep() {
  if (vehicleStats != AIStatus::AI) return;
  MovementAI();
  UpdateInput();
}

void kr_VehichleAI::MovementAI() {
  const int last = static_cast<int>(wayPoints.size()) - 1;
  const glm::vec3 here = transform().position();

  if (glm::distance(here, target) < waypointMaxDistance && currentWayPoint < last && !isTurn) {
    ++currentWayPoint;
    target = waypointTarget(currentWayPoint);
    // Reaching waypoint 1 makes 2 the target, which is even, so a turn begins; reaching 2 makes 3
    // the target, which is driven to directly along the row. The brake is set before the routine
    // starts, so this same step already stops the vehicle.
    if (currentWayPoint % 2 == 0) {
      isBrake = true;
      isTurn = true;
      turn_ = startRoutine(aITurn == AITurns::Two ? TurningVehicle2() : TurningVehicle());
    }
  }

  // Measured to the last waypoint itself, because a loop turn may have moved target elsewhere.
  if (currentWayPoint == last && vehicleStats == AIStatus::AI &&
      glm::distance(here, waypointTarget(last)) < waypointMaxDistance) {
    // The step carries on after this call: isBrake is now set, so the branch below chooses full
    // brake and UpdateInput still sends it.
    StopAI();
  }

  if (isBrake || isPaused) {
    // The zero steering is replaced at the end of this method, so the wheels turn towards the
    // target even while the vehicle stands.
    AssignInput(0, 0, 1, 1);
    if (engine::RigidBody* body = m_rigidbody.get()) body->setVelocity(glm::vec3(0));
  } else {
    accelInput = isReversing ? -kHalfThrottle : kHalfThrottle;
    brakeInput = 0;
    handbrakeInput = 0;
  }

  // In local space z is ahead and x is to the side. A target at local (1, 0, 10) is about 5.7
  // degrees off, giving a steering input of 0.57, or -0.57 while rolling backwards.
  const glm::vec3 local = transform().inverseTransformPoint(pointAtVehicleHeight(target));
  const float error = std::atan2(local.x, local.z) * kDegrees;
  const IVehicleInput* vehicle = controller.get();
  const float direction = !vehicle || vehicle->speed() >= 0 ? 1.0f : -1.0f;
  steerInput = std::clamp(error * kSteerPerDegree, -1.0f, 1.0f) * direction;
}

void kr_VehichleAI::UpdateInput() {
  IVehicleInput* vehicle = controller.get();
  if (!vehicle) return;
  vehicle->throttleInput(accelInput);
  vehicle->steerInput(steerInput);
  vehicle->brakeInput(brakeInput);
  vehicle->handbrakeInput(handbrakeInput);
}

void kr_VehichleAI::AssignInput(float _steerInput, float _accelInput, float _brakeInput, float _handbrakeInput) {
  steerInput = _steerInput;
  accelInput = _accelInput;
  brakeInput = _brakeInput;
  handbrakeInput = _handbrakeInput;
}

// Sends the zeros itself, because after StopAI the physics step no longer calls UpdateInput.
void kr_VehichleAI::reset() {
  release();
  UpdateInput();
}

void kr_VehichleAI::CheckTrueAI() {
  if (IMachineActions* a = actions.get()) ForceWork(a->TaskCheckDelegate(), false);
}

void kr_VehichleAI::CheckfalseAI() {
  if (IMachineActions* a = actions.get()) ForceWork(a->TaskCheckDelegate(), true);
}

void kr_VehichleAI::release() {
  isBrake = false;
  AssignInput(0, 0, 0, 0);
}

// Finishes without waiting when nothing touches the vehicle; otherwise it looks again each frame.
engine::Routine kr_VehichleAI::holdWhilePaused() {
  while (isPaused) co_await engine::nextFrame();
}

// Undisturbed, this takes ten seconds: 1 braked, 4 forward, 1 braked, 3 in reverse, 1 braked, with
// MovementAI steering for the new row's start throughout. An obstacle is checked only between the
// waits, so one that comes and goes within the 4 seconds shortens the forward drive instead of
// extending it.
engine::Routine kr_VehichleAI::TurningVehicle() {
  CheckTrueAI();
  co_await engine::waitSeconds(1);
  co_await holdWhilePaused();
  release();
  co_await engine::waitSeconds(4);
  co_await holdWhilePaused();
  isBrake = true;
  co_await engine::waitSeconds(1);
  co_await holdWhilePaused();
  release();
  isReversing = true;
  co_await engine::waitSeconds(3);
  co_await holdWhilePaused();
  isBrake = true;
  co_await engine::waitSeconds(1);
  release();
  isReversing = false;
  isTurn = false;
  CheckfalseAI();
}

// Here a is the end of the finished row, b its start and c the start of the next. With b (0, 0,
// 0), a (0, 0, 20) and c (4, 0, 20), the targets are (-4, 0, 23), swinging away from the next row,
// then (0, 0, 28), then c. The index is even and at least 2, so b exists.
engine::Routine kr_VehichleAI::TurningVehicle2() {
  const glm::vec3 a = waypointTarget(currentWayPoint - 1);
  const glm::vec3 b = waypointTarget(currentWayPoint - 2);
  const glm::vec3 c = waypointTarget(currentWayPoint);
  const glm::vec3 row = a - b;
  const float length = glm::length(row);
  // Two waypoints at the same spot give a zero direction instead of a division by zero.
  const glm::vec3 n = length > 0 ? row / length : glm::vec3(0);
  const glm::vec3 shift = c - a;

  CheckTrueAI();
  co_await engine::waitSeconds(1);
  release();
  target = pointAtVehicleHeight(a + 3.0f * n - shift);
  co_await holdWhilePaused();
  co_await engine::waitSeconds(4);
  co_await holdWhilePaused();
  isBrake = true;
  co_await engine::waitSeconds(1);
  release();
  target = pointAtVehicleHeight(a + 8.0f * n);
  co_await holdWhilePaused();
  co_await engine::waitSeconds(2);
  isBrake = true;
  co_await holdWhilePaused();
  co_await engine::waitSeconds(1);
  release();
  // The target must be the waypoint again once isTurn clears, or nearness to a turning point would
  // count as arrival.
  target = pointAtVehicleHeight(c);
  isTurn = false;
  CheckfalseAI();
}

// Layer names come from the physics world; without one, no contact counts as an obstacle.
bool kr_VehichleAI::onHurdles(const engine::Collision& collision) const {
  const auto* physics = world().subsystem<engine::PhysicsWorld>();
  return physics && physics->layers().name(collision.transform().root().object().layer()) == kHurdles;
}

void kr_VehichleAI::CollisionEnter(const engine::Collision& collision) {
  if (onHurdles(collision)) isPaused = true;
}

void kr_VehichleAI::CollisionExit(const engine::Collision& collision) {
  if (onHurdles(collision)) isPaused = false;
}

void kr_VehichleAI::describe(engine::Fields& f) {
  f("waypointMaxDistance", waypointMaxDistance);
  f("gap", gap);
  f("aITurn", aITurn);
  f("vehicleStats", vehicleStats);
  f("currentWayPoint", currentWayPoint);
  f("MeshTransfrom", MeshTransfrom);
  f("isReversing", isReversing);
  f("isBrake", isBrake);
  f("isTurn", isTurn);
  f("isPaused", isPaused);
}

bool kr_VehichleAI::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool kr_VehichleAI::HasCall(std::string_view operation) const { return callTable().has(operation); }

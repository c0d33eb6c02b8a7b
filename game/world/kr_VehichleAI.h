#pragma once
// Drives its vehicle over a field by itself: asks the scene's waypoint generator for a coverage
// path, steers from waypoint to waypoint at half throttle, makes a scripted turn at the start of
// every row with the machine's work off, halts while an obstacle touches it, and hands control
// back at the end of the path. It writes only the vehicle's four inputs (IVehicleInput), holds
// the rigid body still while braked, and reaches the machine through its work toggle
// (IMachineActions::TaskCheckDelegate).
//
// StartAI and StopAI each publish the other as the vehicle's AIDelegate, so the hook always
// holds the next thing an AI button does. Its physics step runs after the vehicle's input reader
// (it comes later on the template), so while it drives its inputs are the ones the vehicle takes.
//
// Waypoint k + 1 becomes the target once the vehicle is within waypointMaxDistance of waypoint
// k; an even new index is a row start, reached by a turn (TurningVehicle for AITurns::One,
// TurningVehicle2 for Two) during which no waypoint is advanced. Steering is the heading error
// to the target in degrees times 0.1, clamped to full lock, and turned round while the vehicle
// rolls backwards.
//
// Obstacles are contacts whose collider's root object is on the "Hurdles" layer, forwarded by a
// collision relay (CollisionEnter, CollisionExit); while one touches, the vehicle is held still
// and a running turn waits.
//
// StopAI ends a running turn with the rest of the drive, clearing isTurn and isReversing as the
// turn's own end would; otherwise the turn would go on and switch the machine back on after the
// player had taken over.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/IMachineActions.h"
#include "game/input/IVehicleInput.h"
#include "game/world/AIStatus.h"
#include "game/world/AITurns.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Collision;
class RigidBody;
}  // namespace engine

class WPManager;

class kr_VehichleAI : public engine::Component, public ICallTarget {
 public:
  // Settings.
  /// Arrival radius around the target, in world units.
  float waypointMaxDistance = 2;
  /// Row spacing handed to the waypoint generator.
  int gap = 4;
  AITurns aITurn = AITurns::One;

  // State.
  AIStatus vehicleStats = AIStatus::Player;
  float steerInput = 0;
  float accelInput = 0;
  float brakeInput = 0;
  float handbrakeInput = 0;
  /// The point driven to; its height is the vehicle's own when it was set.
  glm::vec3 target{0};
  std::vector<engine::Ref<engine::Object>> wayPoints;
  int currentWayPoint = 1;
  /// The field's ground object; set by the harvester when it drives onto a ripe field.
  engine::Ref<engine::Object> MeshTransfrom;
  bool isReversing = false;
  bool isBrake = false;
  /// A turn routine runs; no waypoint is advanced meanwhile.
  bool isTurn = false;
  /// An obstacle touches the vehicle.
  bool isPaused = false;

  /// Takes control: a fresh path from where the vehicle stands, the machine on. A harvester
  /// with a full tank does not start.
  void StartAI();
  /// Gives control back: braked now, inputs released a second later, the path and a running
  /// turn gone, the machine off.
  void StopAI();
  void CollisionEnter(const engine::Collision& collision);
  void CollisionExit(const engine::Collision& collision);
  void AssignInput(float _steerInput, float _accelInput, float _brakeInput, float _handbrakeInput);
  /// Releases the brake and pushes zero inputs.
  void reset();
  /// The machine idle.
  void CheckTrueAI();
  /// The machine working.
  void CheckfalseAI();
  /// The three-point turn.
  engine::Routine TurningVehicle();
  /// The loop turn.
  engine::Routine TurningVehicle2();

  void onStart() override;
  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

 private:
  void MovementAI();
  void UpdateInput();
  /// Publishes `op` as the vehicle's AIDelegate.
  void publish(void (kr_VehichleAI::*op)());
  glm::vec3 pointAtVehicleHeight(const glm::vec3& p) const;
  /// The position of waypoint i at the vehicle's height; the current target when it is gone.
  glm::vec3 waypointTarget(int i) const;
  bool onHurdles(const engine::Collision& collision) const;
  /// Waits while an obstacle touches the vehicle.
  engine::Routine holdWhilePaused();
  /// Brake off and the four inputs zero; the next step computes throttle and steering again.
  void release();

  engine::Ref<IVehicleInput> controller;
  engine::Ref<WPManager> wpManager;
  engine::Ref<engine::RigidBody> m_rigidbody;
  engine::Ref<IMachineActions> actions;
  engine::RoutineHandle turn_;
};

#pragma once
// A loose piece of a load (a sack, a barrel on a tipping trailer's bed): a real body that rides
// on its carrier and can fall off it. Loads place their pieces as the carry objects of a counted
// load (kr_Kipper), each with its own RigidBody, collider and this component, tagged "material".
//
// Its body is kinematic for its first 2 s (ActiveRigidBody, through the shared scheduler), so
// the piece settles with its carrier before it obeys physics. Hidden (the load emptied), it is
// kinematic; shown again (the load filled), it is back in its place in the load and takes the
// same 2 s start again.
//
// The first time it touches anything but its carrier ("matCarrier": every collider of the
// trailer carries that tag), another piece ("material") or a station ("LoadStation",
// "DropStation"), it has dropped: it leaves its parent where it is, raises DropEvent (the scene
// wires it to the trailer's MaterialTriggerEvent, which counts the loss against the level) and
// is destroyed 5 s later. It drops at most once, however often it bounces.

#include "engine/core/Component.h"
#include "game/gameplay/SceneCall.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

class MatTrigger : public engine::Component {
 public:
  /// A scene-configured event without arguments: the piece dropped.
  using DropEventCalls = std::vector<PersistentCall>;

  DropEventCalls DropEvent;

  /// Lets the body obey physics.
  void ActiveRigidBody();

  void onEnable() override;
  void onStart() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onDisable() override;
  void describe(engine::Fields& f) override;

 private:
  void holdStill();

  bool isTriggered = false;
  // Its place in the load, taken at start-up.
  glm::vec3 place_{0};
  glm::quat placeRotation_{1, 0, 0, 0};
};

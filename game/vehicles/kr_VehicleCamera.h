#pragma once
// The gameplay camera. It follows the player's vehicle from behind with damped turning and
// damped height, swings round to look from the front while the vehicle reverses, takes its view
// values from the vehicle's CameraViews, and orbits the vehicle once the level is complete.
//
// Heading and height follow the vehicle by lerps of rate rotationDamping and heightDamping per
// second; the distance behind is kept exactly. The reverse swing is a latch with a dead band:
// below -1 units per second of signed speed the camera looks from the front (Rotation 180),
// above +1 from behind again (0). The camera follows the target's transform after every frame
// update, so it sees the pose the vehicle is drawn at.
//
// Views: changeTarget starts a new target at view 0 and moves on once, so a vehicle with two or
// more views starts on its second. Every view change (the HUD's view button, a level's start)
// shows an interstitial advert and plays the button click, also when a vehicle has one view only;
// a target without views keeps the camera's values and changes nothing. A view may attach the
// camera to the vehicle (isChild) and turns the pivot object to its pivotRotation.
//
// Touch orbit: TouchCamera places the camera around the target from tempRotation (turned by the
// touch-pad axis "Horizontal1", 3 degrees a unit) and tempheight (raised by "Vertical1", kept
// between height and MaxHeight). ResetPosition is its double-tap reset: each tap adds 1 to
// tapGap, which runs down by the frame time, and reaching 1.5 resets the orbit, so two taps
// within half a second do.
//
// Scene buttons reach ChangeCameraView, RotateCam, TouchCamera, ResetPosition and SetParent by
// name (ICallTarget).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/gameplay/SceneCall.h"
#include "game/input/IVehicleInput.h"
#include "game/vehicles/CamConfig.h"

#include <vector>

namespace engine {
class Transform;
}

class kr_VehicleCamera : public engine::Component, public ICallTarget {
 public:
  static constexpr float kOrbitDegreesPerSecond = 50;
  /// Degrees of touch orbit per unit of "Horizontal1".
  static constexpr float kTouchTurn = 3;
  /// tapGap at which ResetPosition resets the touch orbit.
  static constexpr float kDoubleTap = 1.5f;

  // Settings, configured in the scene.
  /// The followed vehicle.
  engine::Ref<engine::Object> target;
  /// Extra heading: 0 looks from behind, 180 from the front.
  float Rotation = 0;
  /// Its local Euler angles follow the view's pivotRotation.
  engine::Ref<engine::Object> pivot;
  float distance = 10;
  float height = 5;
  /// Upper bound of the touch orbit's height.
  float MaxHeight = 12;
  float rotationDamping = 0;
  float heightDamping = 0;

  // State.
  std::vector<CamConfig> cam;
  float tempheight = 0;
  float tempRotation = 0;
  int _viewCounter = -1;
  float tapGap = 0;
  /// Orbit mode, from the level's completion to the end of the scene.
  bool isRotate = false;
  /// The target's vehicle: the source of the signed speed.
  engine::Ref<IVehicleInput> _Controller;

  /// Follows `t` from now on, starting on its views (the second one when it has several). None
  /// does nothing.
  void changeTarget(engine::Transform* t);
  /// Moves on to the target's next view and snaps the camera to it.
  void ChangeCameraView();
  /// Starts orbiting the target for the rest of the scene.
  void RotateCam();
  /// Places the camera by the touch orbit.
  void TouchCamera();
  /// One tap of the touch orbit's double-tap reset.
  void ResetPosition();
  /// Takes the active view's damping rates again.
  void SetParent();
  void SmoothCamera();
  void RotataAround();

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;
  void describe(engine::Fields& f) override;

 private:
  const std::vector<CamConfig>* targetViews() const;
  const CamConfig* activeView() const;
  /// Puts the camera `distance` behind the target along `heading`, at `y`, looking at it.
  void place(engine::Object& t, float heading, float y);
};

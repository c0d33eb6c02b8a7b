#pragma once
// The gameplay camera. It follows the player's vehicle from behind with damped turning and
// damped height, swings round to look from the front while the vehicle reverses, takes its view
// values from the vehicle's CameraViews, and orbits the vehicle once the level is complete.
//
// Heading and height follow the vehicle by lerps of rate rotationDamping and heightDamping per
// second; the distance behind is kept exactly. The reverse swing is a latch with a dead band:
// below -1 units per second of signed speed the camera looks from the front (Rotation 180),
// above +1 from behind again (0).
//
// So far it offers what the level flow uses; the touch orbit and its double-tap reset come with
// the rest of the camera.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/input/IVehicleInput.h"
#include "game/vehicles/CamConfig.h"

#include <vector>

namespace engine {
class Transform;
}

class kr_VehicleCamera : public engine::Component {
 public:
  static constexpr float kOrbitDegreesPerSecond = 50;

  // Settings, configured in the scene.
  /// The followed vehicle.
  engine::Ref<engine::Object> target;
  /// Extra heading: 0 looks from behind, 180 from the front.
  float Rotation = 0;
  /// Its local Euler angles follow the view's pivotRotation.
  engine::Ref<engine::Object> pivot;
  float distance = 10;
  float height = 5;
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
  void SmoothCamera();
  void RotataAround();

  void onStart() override;
  void onLateUpdate() override;
  void describe(engine::Fields& f) override;

 private:
  const std::vector<CamConfig>* targetViews() const;
};

/*
 * Ties component classes to the names they are registered under, in one call on the given
 * registry.
 */
#include "game/vehicles/VehiclesComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/vehicles/CameraViews.h"
#include "game/vehicles/FollowAngle.h"
#include "game/vehicles/Old/kr_WheelCollider.h"
#include "game/vehicles/SkidCreator.h"
#include "game/vehicles/kr_Trailler.h"
#include "game/vehicles/kr_VehicleCamera.h"
#include "game/vehicles/kr_WheelCollider.h"

void registerVehiclesComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<kr_VehicleCamera>("kr_VehicleCamera");
  registry.registerComponent<CameraViews>("CameraViews");
  registry.registerComponent<FollowAngle>("FollowAngle");
  registry.registerComponent<kr_WheelCollider>("kr_WheelCollider");
  // Two classes share the unqualified name kr_WheelCollider, so the older one carries its
  // namespace in the registered name to keep the two entries apart.
  registry.registerComponent<Old::kr_WheelCollider>("Old.kr_WheelCollider");
  registry.registerComponent<kr_Trailler>("kr_Trailler");
  registry.registerComponent<SkidCreator>("SkidCreator");
}

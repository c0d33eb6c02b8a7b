#include "game/vehicles/VehiclesComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/vehicles/CameraViews.h"
#include "game/vehicles/FollowAngle.h"
#include "game/vehicles/kr_VehicleCamera.h"

void registerVehiclesComponents(engine::ComponentRegistry& registry) {
  registry.registerComponent<kr_VehicleCamera>("kr_VehicleCamera");
  registry.registerComponent<CameraViews>("CameraViews");
  registry.registerComponent<FollowAngle>("FollowAngle");
}

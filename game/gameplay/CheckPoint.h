#pragma once
// One checkpoint of a level: where the marker goes, whether it is shown and detects arrivals,
// whether it is passed by hitching instead, and which extra vehicle (trailer) it brings.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"

struct CheckPoint {
  /// Pose of the marker, and of the extra vehicle if any.
  engine::Ref<engine::Object> Point;
  /// The marker is active (visible and able to detect arrival) at this checkpoint.
  bool isfinishPointActive = false;
  /// Passed by hitching an implement (GameManager::OnAttachment), not by driving into the marker.
  bool isPick = false;
  /// 0: nothing; otherwise the index into GameManager::vehciles of a vehicle or trailer spawned
  /// at Point when the checkpoint becomes current.
  int VehicleID = 0;

  void describe(engine::Fields& f) {
    f("Point", Point);
    f("isfinishPointActive", isfinishPointActive);
    f("isPick", isPick);
    f("VehicleID", VehicleID);
  }
};

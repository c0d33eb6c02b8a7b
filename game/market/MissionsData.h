#pragma once
// The price-event table, a data asset kept at assets/market/MissionsData.json beside the scene
// data it refers to (its warehouse indices are positions in the gameplay scene's Warehouses).
// Nothing in the game walks it yet: the stock manager's ChangeWarehouseProductPrice is the
// operation that plays one of its events.

#include "engine/reflect/Fields.h"
#include "game/market/Mission.h"

#include <string>
#include <vector>

struct MissionsData {
  /// When the table was put in place: an ISO 8601 date and time in UTC, "2024-05-01T06:00:00Z".
  std::string InstallDate;
  std::vector<Mission> AllMissions;

  void describe(engine::Fields& f) {
    f("InstallDate", InstallDate);
    f("AllMissions", AllMissions);
  }
};

#pragma once
// The price-event table, authored in the gameplay scene on the PriceEventScheduler that plays
// it (its warehouse indices are positions in the scene's Warehouses).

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

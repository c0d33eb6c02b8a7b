#pragma once
// Plays the gameplay scene's price-event table (Missions, a MissionsData authored on this
// component): every event not yet done starts EventTimeToCome seconds of real time after the
// scheduler's first frame, as the stock manager's price event (ChangeWarehouseProductPrice, run
// on this component, so an event still running ends with the scene), and is marked done
// (isDone), so it plays once. Real time, so pausing and the speed boost neither hold the events
// back nor hurry them. Events that come due in the same frame start in the order of their
// times, equal times in table order; an event the stock manager cannot place (no such warehouse
// or product) is logged by it and still counts as done.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/market/MissionsData.h"

#include <cstddef>
#include <vector>

class StockManager;

class PriceEventScheduler : public engine::Component {
 public:
  // Settings, configured in the scene.
  engine::Ref<StockManager> _StockManager;
  MissionsData Missions;

  void onStart() override;
  void onUpdate() override;
  void describe(engine::Fields& f) override;

 private:
  /// Real seconds at the first frame.
  double startedAt_ = 0;
  /// Positions in Missions.AllMissions in the order their events come.
  std::vector<std::size_t> order_;
};

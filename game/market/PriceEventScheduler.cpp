/*
 * Starts authored price events as their real time comes. onStart notes the starting time and
 * builds a sorted list of positions; onUpdate walks that list each frame and hands due events to
 * the stock manager as routines run on this component.
 */
#include "game/market/PriceEventScheduler.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "game/market/StockManager.h"

#include <algorithm>
#include <numeric>

void PriceEventScheduler::describe(engine::Fields& f) {
  f("_StockManager", _StockManager);
  f("Missions", Missions);
}

void PriceEventScheduler::onStart() {
  startedAt_ = time().realTime();
  order_.resize(Missions.AllMissions.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  // Positions are sorted, not the missions, so the authored table keeps its order. Times 30, 10,
  // 30 give the order 1, 0, 2.
  std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
    return Missions.AllMissions[a].EventTimeToCome < Missions.AllMissions[b].EventTimeToCome;
  });
}

void PriceEventScheduler::onUpdate() {
  StockManager* stock = _StockManager.get();
  // Leaving before anything is marked keeps due events pending while there is no stock manager.
  if (!stock) return;
  const double elapsed = time().realTime() - startedAt_;
  for (const std::size_t i : order_) {
    Mission& event = Missions.AllMissions[i];
    // The list is sorted by time, so nothing after the first event still to come can be due.
    if (event.EventTimeToCome > elapsed) break;
    if (event.isDone) continue;
    event.isDone = true;
    startRoutine(stock->ChangeWarehouseProductPrice(event.WareHouseIndex, static_cast<int>(event.Type),
                                                    event.ChangeAmount, event.EventStayTime));
  }
}

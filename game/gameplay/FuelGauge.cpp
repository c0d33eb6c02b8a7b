/*
 * Tracks the solid colliders standing in gas stations and, once per frame, updates the fuel fill
 * and the refuel button from them and from the driven vehicle's tank. Station events record
 * colliders of whatever vehicle enters; which vehicle is driven is asked afresh at each query, so
 * a switch of vehicle inside a station takes effect without a new enter event.
 */
#include "game/gameplay/FuelGauge.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameManager.h"
#include "game/input/FuelSystem.h"

#include <algorithm>

namespace {

// Built on first use and shared by every gauge. Call and HasCall look operations up here, so a new
// operation needs an entry in this table.
const CallTable<FuelGauge>& callTable() {
  static const CallTable<FuelGauge> table = [] {
    CallTable<FuelGauge> t;
    t.add("BuyFuel", &FuelGauge::BuyFuel)
        .addCollider("StationEnter", &FuelGauge::StationEnter)
        .addCollider("StationExit", &FuelGauge::StationExit);
    return t;
  }();
  return table;
}

}  // namespace

void FuelGauge::describe(engine::Fields& f) {
  f("fill", fill);
  f("refuelButton", refuelButton);
}

FuelSystem* FuelGauge::tank() const {
  engine::Object* vehicle = GameManager::DrivenVehicle();
  return vehicle ? vehicle->getComponent<FuelSystem>() : nullptr;
}

void FuelGauge::BuyFuel() {
  if (FuelSystem* t = tank()) t->BuyFuel();
}

void FuelGauge::StationEnter(engine::Collider& collider) {
  // Trigger zones the vehicle carries (its hook) reach into a station before the vehicle does.
  if (collider.isTrigger) return;
  // A collider inside two overlapping zones is recorded twice. StationExit removes one entry per
  // exit, so leaving one zone still leaves it counted in the other.
  inStation_.emplace_back(&collider);
}

void FuelGauge::StationExit(engine::Collider& collider) {
  const auto it = std::find_if(inStation_.begin(), inStation_.end(), [&](const auto& c) { return c.get() == &collider; });
  if (it != inStation_.end()) inStation_.erase(it);
}

bool FuelGauge::atStation() const {
  engine::Object* vehicle = GameManager::DrivenVehicle();
  if (!vehicle) return false;
  return std::any_of(inStation_.begin(), inStation_.end(), [&](const auto& c) {
    // The collider may sit on the vehicle's own object or on one below it.
    return c && (&c->object() == vehicle || c->transform().isChildOf(vehicle->transform()));
  });
}

void FuelGauge::onLateUpdate() {
  // Drops references whose collider is gone, since no exit may ever come for those.
  std::erase_if(inStation_, [](const auto& c) { return !c; });
  if (engine::Image* image = fill.get()) {
    const FuelSystem* t = tank();
    // With 30 of 120 units the fill is 0.25. No tank, or a maxFuel of zero, shows an empty gauge
    // and avoids the division.
    image->fillAmount = t && t->maxFuel > 0 ? engine::clamp01(t->startFuel / t->maxFuel) : 0.f;
  }
  if (engine::Object* button = refuelButton.get()) {
    const bool show = atStation();
    if (button->activeSelf() != show) button->setActive(show);
  }
}

bool FuelGauge::Call(std::string_view operation, const CallArgs& args) { return callTable().call(*this, operation, args); }

bool FuelGauge::HasCall(std::string_view operation) const { return callTable().has(operation); }

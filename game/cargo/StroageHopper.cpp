/*
 * Moves the bulk load of a trailer standing in the hopper's trigger into the farm's stock.
 * Receiver and ReceiverExit set and clear the current carrier, and the physics step does the
 * pouring from whatever carrier is set. The pouring_ flag carries the flow state from one step to
 * the next, so that the end of a pour can be noticed and saved.
 */
#include "game/cargo/StroageHopper.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Fields.h"
#include "engine/render/ParticleSystem.h"
#include "game/common/Notification.h"
#include "game/machines/WorkEffects.h"
#include "game/market/StockManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr const char* kTrailerContact = "Trailler";

const CallTable<StroageHopper>& callTable() {
  static const CallTable<StroageHopper> table = [] {
    CallTable<StroageHopper> t;
    t.addCollider("Receiver", &StroageHopper::Receiver).addCollider("ReceiverExit", &StroageHopper::ReceiverExit);
    return t;
  }();
  return table;
}

}  // namespace

void StroageHopper::onStart() {
  if (!_stockManager) engine::logWarning("{}: no _stockManager, so the hopper cannot tell an empty stock", object().path());
}

void StroageHopper::Receiver(engine::Collider& col) {
  if (col.object().name() != kTrailerContact) return;
  Trl.reset(col.getComponentInParent<Trolly>());
  carrier_.reset(col.getComponentInParent<ILoadCarrier>());
  refused_ = false;
  isTrailer = true;
  const StockManager* stock = _stockManager.get();
  // A negative index becomes a huge size_t here and fails the bound check below.
  const auto kind = static_cast<std::size_t>(Notification::GetEnumIndex(ProductName));
  // Until the stock manager has read its record the scene's amounts stand, and a scene may list
  // fewer than there are kinds: then the stock is unknown and the last answer stands.
  if (stock && kind < stock->MyStockAmount.size()) isEmpty = stock->MyStockAmount[kind] <= 0;
}

// pouring_ is left as it is, so the next physics step sees the flow stop and saves the stock.
void StroageHopper::ReceiverExit(engine::Collider& col) {
  if (col.object().name() != kTrailerContact) return;
  isTrailer = false;
  if (engine::ParticleSystem* effect = GraneEfect.get()) effect->stop();
  Trl.reset();
  carrier_.reset();
}

void StroageHopper::onPhysicsStep() {
  ILoadCarrier* carrier = isTrailer ? carrier_.get() : nullptr;
  StockManager* stock = _stockManager.get();
  // The order of the tests matters: pour moves cargo as a side effect, so it must come last and
  // run only for a present, standing carrier.
  const bool flowing = carrier && stock && carrier->StandsStill() && pour(*carrier, *stock) > 0;
  // A pour that stops has put its last units into the stock: keep them even if the game ends now.
  if (pouring_ && !flowing && stock) stock->SaveData();
  pouring_ = flowing;
  KeepPlayingWhile(GraneEfect, flowing);
}

float StroageHopper::pour(ILoadCarrier& carrier, StockManager& stock) {
  if (carrier.LoadAmount() <= 0) return 0;
  if (carrier.LoadProduct() != ProductName) {
    // refused_ is reset in Receiver, which limits this note to one per visit although the step
    // keeps trying.
    if (!refused_) Notification::Note(fmt::format("This hopper takes only {}", ::ProductName(ProductName)));
    refused_ = true;
    return 0;
  }
  // At 100 units a second a step of 0.02 s asks for 2 units, or for 1.5 if that is all the carrier
  // has left. The stock gets what TakeLoad returns, not what was asked for.
  const float poured = carrier.TakeLoad(std::min(carrier.LoadAmount(), PourSpeed * time().deltaTime()));
  stock.AddtoMySilo(static_cast<int>(ProductName), poured);
  return poured;
}

bool StroageHopper::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool StroageHopper::HasCall(std::string_view operation) const { return callTable().has(operation); }

void StroageHopper::describe(engine::Fields& f) {
  f("GraneEfect", GraneEfect);
  f("ProductName", ProductName);
  f("isTrailer", isTrailer);
  f("isEmpty", isEmpty);
  f("_stockManager", _stockManager);
  f("PourSpeed", PourSpeed);
}

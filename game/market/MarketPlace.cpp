/*
 * Sells a carrier's load after it has stood still in the zone. Zone contacts only record what is
 * inside; the physics step turns those records into a standing time and calls sell once per stop.
 * The sale goes through the stock manager, addressed by Index, which onStart must have found
 * first, and by the product's position in that warehouse's list.
 */
#include "game/market/MarketPlace.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Fields.h"
#include "game/common/Notification.h"
#include "game/market/StockManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

const CallTable<MarketPlace>& callTable() {
  static const CallTable<MarketPlace> table = [] {
    CallTable<MarketPlace> t;
    t.addCollider("ReceiverEnter", &MarketPlace::ReceiverEnter)
        .addCollider("ReceiverStay", &MarketPlace::ReceiverStay)
        .addCollider("ReceiverExit", &MarketPlace::ReceiverExit);
    return t;
  }();
  return table;
}

}  // namespace

void MarketPlace::onStart() {
  const StockManager* stock = _StockManager.get();
  if (!stock) {
    engine::logWarning("{}: no _StockManager, so the market place serves no warehouse", object().path());
    return;
  }
  const auto& places = stock->Warehouses;
  // The first match wins, so of two warehouses with the same name only the earlier one is served.
  const auto match =
      std::find_if(places.begin(), places.end(), [this](const Warehouse& w) { return w.PlaceName == PlaceName; });
  if (match != places.end()) {
    Index = static_cast<int>(match - places.begin());
    return;
  }
  engine::logWarning("{}: no warehouse is named '{}'; the market place keeps Index {}", object().path(), PlaceName,
                     Index);
}

// The range is tested on each call because Index may still hold the scene's own value when no name
// matched.
const Warehouse* MarketPlace::served() const {
  const StockManager* stock = _StockManager.get();
  if (!stock || Index < 0 || Index >= static_cast<int>(stock->Warehouses.size())) return nullptr;
  return &stock->Warehouses[static_cast<std::size_t>(Index)];
}

void MarketPlace::ReceiverEnter(engine::Collider& collider) { ReceiverStay(collider); }

void MarketPlace::ReceiverStay(engine::Collider& collider) {
  if (Trolly* trolley = collider.getComponentInParent<Trolly>()) {
    TempTrolly.reset(trolley);
    isTrailer = true;
  }
  // Looked up separately from Trolly, so a carrier that is not a trolley can sell too.
  if (ILoadCarrier* carrier = collider.getComponentInParent<ILoadCarrier>()) {
    carrier_.reset(carrier);
    seen_ = true;
  }
}

void MarketPlace::onPhysicsStep() {
  // The contacts of the step before tell whether the carrier is still in the zone.
  ILoadCarrier* carrier = seen_ ? carrier_.get() : nullptr;
  // Contacts must set this again before the next step. Without the reset, a carrier that drove off
  // would still count as present.
  seen_ = false;
  if (!carrier || !carrier->StandsStill()) {
    stood_ = 0;
    dealt_ = false;
    return;
  }
  stood_ += time().deltaTime();
  // The test is strict, so reaching the limit is enough: with steps of 0.5 s and the default 1.5,
  // the sums 0.5 and 1.0 wait and 1.5 goes on to sell.
  if (dealt_ || stood_ < SellAfterStanding) return;
  // Marked whatever the outcome of sell, or a refused load would post its note again on every
  // step.
  dealt_ = true;
  sell(*carrier);
}

void MarketPlace::sell(ILoadCarrier& carrier) {
  const float amount = carrier.LoadAmount();
  StockManager* stock = _StockManager.get();
  if (amount <= 0 || !stock) return;
  const ProductNames kind = carrier.LoadProduct();
  // This is a position in the warehouse's Products, not the number of the kind; SaleProduct
  // indexes with it.
  int at = 0;
  if (!checkingProductAvailble(kind, at)) return;
  // The result is the cash actually gained, which is less than the load's worth when the cash
  // reaches its upper limit.
  const int paid = stock->SaleProduct(Index, at, amount);
  carrier.TakeLoad(amount);
  Notification::Note(fmt::format("Sold {:.0f} {} at {} for {}", amount, ProductName(kind), PlaceName, paid));
}

void MarketPlace::ReceiverExit(engine::Collider& collider) {
  if (!collider.getComponentInParent<Trolly>()) return;
  TempTrolly.reset();
  isTrailer = false;
}

bool MarketPlace::checkingProductAvailble(ProductNames Name, int& index) {
  // Zero is also a valid position, so callers must go by the returned bool and not by index.
  index = 0;
  if (const Warehouse* warehouse = served()) {
    const auto& products = warehouse->Products;
    const auto match =
        std::find_if(products.begin(), products.end(), [Name](const Product& p) { return p.Name == Name; });
    if (match != products.end()) {
      index = static_cast<int>(match - products.begin());
      return true;
    }
  }
  if (Name != ProductNames::Null) Notification::Note("Sorry we don't accept that type of product");
  return false;
}

bool MarketPlace::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool MarketPlace::HasCall(std::string_view operation) const { return callTable().has(operation); }

void MarketPlace::describe(engine::Fields& f) {
  f("PlaceName", PlaceName);
  f("_StockManager", _StockManager);
  f("SellAfterStanding", SellAfterStanding);
  f("Index", Index);
  f("isTrailer", isTrailer);
  f("TempTrolly", TempTrolly);
}

#pragma once
// The selling point of one warehouse: a trigger zone at the place into which the player drives a
// cargo trolley. At start it finds its warehouse in the stock manager's Warehouses by the exact
// PlaceName and keeps its position as Index; a name that matches none is logged and leaves Index
// as the scene set it.
//
// The zone's relay calls ReceiverEnter, ReceiverStay and ReceiverExit with the other collider. A
// collider with a Trolly on its object or above makes that trolley TempTrolly and sets isTrailer,
// on entry and on every stay, so the trolley reported last wins; any trolley's collider leaving
// clears both, whichever trolley it was, until the next stay of one still inside. Colliders of
// anything else change nothing.
//
// checkingProductAvailble answers whether the served warehouse buys a kind and at which position
// of its Products, the position StockManager::SaleProduct takes. The zone itself sells nothing;
// whatever sells a load there does
//
//   int at = 0;
//   if (market.isTrailer && market.checkingProductAvailble(kind, at)) stock.SaleProduct(market.Index, at, amount);
//
// Operations reached by relays: ReceiverEnter, ReceiverStay, ReceiverExit (ICallTarget).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/cargo/Trolly.h"
#include "game/common/ProductNames.h"
#include "game/gameplay/SceneCall.h"

#include <string>

namespace engine {
class Collider;
}

class StockManager;
struct Warehouse;

class MarketPlace : public engine::Component, public ICallTarget {
 public:
  // Settings, configured in the scene.
  /// The PlaceName of the warehouse this market place serves.
  std::string PlaceName;
  engine::Ref<StockManager> _StockManager;

  // State.
  /// Position of the served warehouse in the stock manager's Warehouses; found at start.
  int Index = 0;
  /// A trolley stands in the zone.
  bool isTrailer = false;
  /// The trolley in the zone, or none.
  engine::Ref<Trolly> TempTrolly;

  void ReceiverEnter(engine::Collider& collider);
  void ReceiverStay(engine::Collider& collider);
  void ReceiverExit(engine::Collider& collider);
  /// True, with `index` the position of the kind in the served warehouse's Products, when the
  /// warehouse buys `Name`. Otherwise false with `index` 0, and the player is told so unless
  /// `Name` is Null. A market place whose Index names no warehouse buys nothing.
  bool checkingProductAvailble(ProductNames Name, int& index);

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onStart() override;
  void describe(engine::Fields& f) override;

 private:
  /// The warehouse at Index, or null.
  const Warehouse* served() const;
};

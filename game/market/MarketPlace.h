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
// of its Products, the position StockManager::SaleProduct takes.
//
// Selling: a carrier (ILoadCarrier: a trolley or a tipping trailer) whose colliders stay in the
// zone and that has stood still for SellAfterStanding seconds sells its whole load once:
// checkingProductAvailble for the load's product, SaleProduct(Index, position, amount), the load
// taken out, and a note of what it paid. A kind the warehouse does not buy stays on with the
// refusal's note. Either way the carrier is not asked again until it has moved or left. An empty
// carrier sells nothing and hears nothing. Presence is read from the stay contacts of the step
// before, not from isTrailer, so a collider of the carrier leaving while the others are still
// inside does not break the wait.
//
// Operations reached by relays: ReceiverEnter, ReceiverStay, ReceiverExit (ICallTarget).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/cargo/ILoadCarrier.h"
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
  /// How long a loaded carrier stands still in the zone before its load is sold, in seconds.
  float SellAfterStanding = 1.5f;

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
  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;

 private:
  /// The warehouse at Index, or null.
  const Warehouse* served() const;
  /// Sells the carrier's whole load here, when the warehouse buys it.
  void sell(ILoadCarrier& carrier);

  /// The carrier reported by the zone's contacts, and whether they reported it since the last step.
  engine::Ref<ILoadCarrier> carrier_;
  bool seen_ = false;
  /// How long the carrier has stood still, and whether this stop has been dealt with.
  float stood_ = 0;
  bool dealt_ = false;
};

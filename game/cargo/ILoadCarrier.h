#pragma once
// A carrier that bulk cargo can be poured into: the trolley and the tipping trailer. The
// harvester unloads its grain tank into whichever of them stands under its pipe; the market
// places sell a load and the farm's hopper stores it, reading it and taking it out through the
// same interface.
//
// A carrier holds one product at a time: while it holds some of one kind it takes no other, and
// once emptied it takes any again.

#include "game/common/ProductNames.h"

class ILoadCarrier {
 public:
  virtual ~ILoadCarrier() = default;

  /// Takes up to `amount` storage units of `product` and returns how many it took: 0 when it is
  /// full or holds another product.
  virtual float AddLoad(ProductNames product, float amount) = 0;
  /// The product of the load; Null while it holds no known product.
  virtual ProductNames LoadProduct() const = 0;
  /// The load in storage units.
  virtual float LoadAmount() const = 0;
  /// Takes up to `amount` storage units out of the load and returns how many it took; an
  /// emptied carrier holds no product (LoadProduct is Null again) and shows no load.
  virtual float TakeLoad(float amount) = 0;

  /// The carrier's body moves slower than a walking pace, or it has none: a sale or a pour waits
  /// for the carrier to stop.
  bool StandsStill() const;
};

#pragma once
// One product a warehouse trades: its kind and what the warehouse pays for 40 units of it. The
// price-board cell that shows the price is bound when the board is built; it is never saved and
// never read from a file, so a scene lists only the kind and the price.

#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Text.h"
#include "game/common/ProductNames.h"

struct Product {
  ProductNames Name = ProductNames::Wheat;
  /// Paid for 40 units.
  float Price = 0;
  /// The price-board cell showing Price; empty until the board is built.
  engine::Ref<engine::Text> PriceText;

  void describe(engine::Fields& f) {
    f("Name", Name);
    f("Price", Price);
  }
};

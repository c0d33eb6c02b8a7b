#pragma once
// One trading place: the name the market places and the mini-map find it by, the products it
// buys in any order, and the scene object that stands where the place is.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "game/market/Product.h"

#include <string>
#include <vector>

struct Warehouse {
  /// Shown on the price board; the key by which market places and the mini-map find the place.
  std::string PlaceName;
  std::vector<Product> Products;
  /// Where the place stands in the world.
  engine::Ref<engine::Object> location;

  void describe(engine::Fields& f) {
    f("PlaceName", PlaceName);
    f("Products", Products);
    f("location", location);
  }
};

#pragma once
// One price event of the price-event table (MissionsData): which warehouse raises or lowers its
// price for which product, by how much and for how long. A record of authored data only.

#include "engine/reflect/Fields.h"
#include "game/common/ProductNames.h"

#include <string>

struct Mission {
  std::string Name;
  /// When the event comes, in real seconds from the scene's first frame.
  int EventTimeToCome = 0;
  /// Position in the stock manager's Warehouses.
  int WareHouseIndex = 0;
  ProductNames Type = ProductNames::Wheat;
  /// The signed change of the price.
  float ChangeAmount = 0;
  /// Seconds the change lasts.
  float EventStayTime = 0;
  /// The event has been played.
  bool isDone = false;
  bool isTrain = false;

  void describe(engine::Fields& f) {
    f("Name", Name);
    f("EventTimeToCome", EventTimeToCome);
    f("WareHouseIndex", WareHouseIndex);
    f("Type", Type);
    f("ChangeAmount", ChangeAmount);
    f("EventStayTime", EventStayTime);
    f("isDone", isDone);
    f("isTrain", isTrain);
  }
};

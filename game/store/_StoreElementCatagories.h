#pragma once
// One category of the store's catalogue; it must hold at least one element.

#include "engine/reflect/Fields.h"
#include "game/store/_StoreElementProperties.h"

#include <string>
#include <vector>

struct _StoreElementCatagories {
  std::string _Name;
  std::vector<_StoreElementProperties> Elements;

  void describe(engine::Fields& f) {
    f("_Name", _Name);
    f("Elements", Elements);
  }
};

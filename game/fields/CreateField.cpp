/*
 * Lists the field's settings for the reflection layer and searches its tiles for a ripe crop.
 */
#include "game/fields/CreateField.h"

#include "engine/reflect/Fields.h"
#include "game/fields/MainTile.h"

#include <algorithm>

void CreateField::describe(engine::Fields& f) {
  f("mainTile", mainTile);
  f("allTiles", allTiles);
  f("row", row);
  f("column", column);
}

bool CreateField::Checkingforhorvestor() const {
  return std::any_of(allTiles.begin(), allTiles.end(), [](const engine::Ref<engine::Object>& t) {
    // An empty reference or an object without a MainTile counts as not ripe.
    const MainTile* tile = t ? t->getComponent<MainTile>() : nullptr;
    return tile && tile->isRiped;
  });
}

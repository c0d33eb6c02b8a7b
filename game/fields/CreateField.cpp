#include "game/fields/CreateField.h"

#include "engine/reflect/Fields.h"

void CreateField::describe(engine::Fields& f) {
  f("mainTile", mainTile);
  f("allTiles", allTiles);
  f("row", row);
  f("column", column);
}

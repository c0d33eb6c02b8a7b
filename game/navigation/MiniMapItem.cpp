/*
 * Enters its component in the mini-map's list at start and destroys its icon at the end; the map
 * drops the dead entry itself.
 */
#include "game/navigation/MiniMapItem.h"

#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/RectTransform.h"
#include "game/navigation/MiniMap.h"

void MiniMapItem::onStart() {
  MiniMap* map = MiniMap::instance.get();
  // `instance` is shared between worlds, hence the comparison.
  if (map && &map->world() == &world()) map->AllItems.emplace_back(this);
}

void MiniMapItem::onDestroy() {
  if (engine::RectTransform* icon = ItemTranform.get()) world().destroy(icon->object());
}

void MiniMapItem::describe(engine::Fields& f) {
  f("Traget", Traget);
  f("PrefabIndex", PrefabIndex);
  f("isPlayer", isPlayer);
  f("ItemTranform", ItemTranform);
}

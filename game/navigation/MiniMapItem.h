#pragma once
// A thing the mini-map shows: a vehicle, an implement or a place. When it starts it registers
// with the scene's mini-map (none: it is not shown); the map then gives it an icon made from the
// map's icon template at `PrefabIndex` and keeps the icon over `Traget`. The player's vehicle
// (`isPlayer`) gets no icon: the map's own player icon in its centre turns with it.
//
// Icon templates, by index into the map's ImagePrefabs (docs/gameplay.md): 0 the player's
// tractor, 1 a trailer or implement, 2 a trading place, 3 a gas station, 4 the home silo, 5 the
// shop, 6 another vehicle.
//
// An item that goes takes its icon with it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

class MiniMapItem : public engine::Component {
 public:
  // Settings.
  /// The world object the icon tracks.
  engine::Ref<engine::Object> Traget;
  int PrefabIndex = 0;
  bool isPlayer = false;

  // State.
  /// Its icon on the map, once made.
  engine::Ref<engine::RectTransform> ItemTranform;

  void onStart() override;
  void onDestroy() override;
  void describe(engine::Fields& f) override;

 private:
  friend class MiniMap;
  /// Set once the map could not make an icon for it (reported then), so it does not try again.
  bool noIcon_ = false;
};

#pragma once
// A field: the grid of tile objects (each with a MainTile) laid out before run time (by
// tools/fieldgen), listed on the field's object. Every per-field loop walks `allTiles` in its
// order, and its length is the field's tile count. The field's object is tagged "FieldTag",
// unrotated, and its world scale times 10 is the field's size on the ground.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TemplateRef.h"

#include <vector>

class CreateField : public engine::Component {
 public:
  /// The tile the grid was built from; no run-time operation uses it.
  engine::TemplateRef mainTile;
  std::vector<engine::Ref<engine::Object>> allTiles;
  int row = 1;
  int column = 1;

  /// True when at least one tile of the field is ripe (false for an empty list).
  bool Checkingforhorvestor() const;

  void describe(engine::Fields& f) override;
};

#pragma once
// A field: the grid of tile objects (each with a MainTile) laid out before run time under one
// field object. Every per-field loop walks `allTiles` in its order, and its length is the
// field's tile count.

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

  void describe(engine::Fields& f) override;
};

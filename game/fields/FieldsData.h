#pragma once
// A data asset describing the farm's fields as a whole (which fields are in play, the ground
// materials and the crop templates), as tools/fieldgen writes it to assets/fields/FieldsData.json
// next to the fields it generates. The game itself reads none of it; it is there for tools and
// people looking at the farm's set-up.

#include "engine/reflect/Fields.h"
#include "engine/reflect/TemplateRef.h"
#include "engine/render/MaterialSettings.h"

#include <vector>

struct FieldsData {
  bool isFirstField = false;
  /// Indices into the fields manager's ActiveFields.
  std::vector<int> ActiveFieldIndex;
  std::vector<engine::MaterialSettings> farmingMaterils;
  std::vector<engine::TemplateRef> Plants;

  void describe(engine::Fields& f) {
    f("isFirstField", isFirstField);
    f("ActiveFieldIndex", ActiveFieldIndex);
    f("farmingMaterils", farmingMaterils);
    f("Plants", Plants);
  }
};

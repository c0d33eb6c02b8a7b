#pragma once
// One square tile of a field. It shows its state with one child object at a time, held in
// `Temp`: a copy of a crop template while seeded, growing or ripe, a copy of a stubble template
// after harvest, nothing while bare. The fields manager can force it to stubble or to a ripe
// crop when a level starts; the crop lifecycle under working machines comes with the rest of
// the field tile.
//
// A crop template's direct children are its visible parts; ripening colours them by the
// material of their renderers.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TemplateRef.h"
#include "game/common/ProductNames.h"

#include <string>
#include <vector>

class FieldsManager;

class MainTile : public engine::Component {
 public:
  /// Ripe crops are this yellow.
  static constexpr engine::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

  std::string Tile_ID;
  /// Crop templates by PlantIndex: 0 wheat, 1 rice, 2 corn.
  std::vector<engine::TemplateRef> PlantsType;
  /// Stubble templates by PlantIndex.
  std::vector<engine::TemplateRef> thrashObjects;
  int PlantIndex = 0;
  /// Index of the tile's field in the fields manager's ActiveFields.
  int ParentID = 0;
  bool isPlough = false;
  bool isSeeded = false;
  bool isGrow = false;
  bool isRiped = false;
  bool isHarvested = false;
  bool isSpray = false;
  /// Growth time scale, above 0.
  float GrowthTim = 0;
  float steps = 0;
  /// The current crop or stubble, a child of the tile.
  engine::Ref<engine::Object> Temp;
  engine::Ref<FieldsManager> Manager;
  ::ProductNames ProductNames = ::ProductNames::Wheat;

  /// Shows the stubble of the tile's crop; no flag changes.
  void Harvested();
  /// Shows the tile's crop at full height: seeded no more, grown.
  void FullGrowed();
  /// Turns the crop's parts yellow at once: ripe, no longer ripening.
  void FullRipped();

  void describe(engine::Fields& f) override;

 private:
  engine::Object* spawnChild(const std::vector<engine::TemplateRef>& templates, const char* what);
};

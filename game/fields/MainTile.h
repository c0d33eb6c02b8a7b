#pragma once
// One square tile of a field, on a scene object of its own with a trigger collider tagged
// "FieldPatch". Machines whose working trigger meets the tile call its operations (Ploughing,
// Seeding, Sprayinging, Harvesting); between those calls the crop grows by itself: 360 s after
// seeding the crop is planted, it grows in height each frame, and from the frame it reaches full
// height it ripens (harvestable at once) and turns yellow. Each counted operation reports to the
// fields manager of the tile's field (ParentID), and the manager's answer, whether this call
// completed the field's task, is the operation's result.
//
// The tile shows its state with one child object at a time, held in `Temp`: a copy of a crop
// template while growing or ripe, a copy of a stubble template after harvest, nothing while bare,
// freshly ploughed or seeded and waiting.
//
// A crop template's direct children are its visible parts; ripening colours them through the
// material of their renderers. Its vertical scale grows to 6.1: a template of vertical scale s
// is full grown after (6.1 - s) * GrowthTim / 6 seconds.
//
// Rules the tile keeps beyond the plain lifecycle, so no crop or stubble shows where none
// belongs: ploughing or harvesting (reset) calls off a pending planting and stubble; seeding calls
// off a pending stubble; seeding clears isGrow, so a crop sown over a ripe one grows from the
// start instead of being ripe the frame it is planted.
//
// Cost: an idle tile does no work per frame. Growth and ripening run in a routine that the tile
// starts when a crop appears and that ends once the crop is ripe and fully yellow (or gone).

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TemplateRef.h"
#include "engine/routines/Routine.h"
#include "game/common/PlantsName.h"
#include "game/common/ProductNames.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
}

class FieldsManager;

class MainTile : public engine::Component {
 public:
  /// Ripe crops are this yellow.
  static constexpr engine::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  /// A crop stops growing once its vertical scale reaches this.
  static constexpr float kFullHeight = 6.1f;
  /// Seconds from seeding to planting, and from harvest to stubble.
  static constexpr float kPlantingDelay = 360;
  static constexpr float kTrashDelay = 1;

  /// The tile's saved record.
  struct MaintileData {
    int PlantIndex = 0;
    bool isPlough = false;
    bool isSeeded = false;
    bool isGrow = false;
    bool isRiped = false;
    bool isHarvested = false;
    /// Vertical local scale of the crop or stubble; 0 without one.
    float PlantGrowth = 0;
    /// Colour of the first part of the crop or stubble; all zero without one.
    engine::Color PlantColor{0, 0, 0, 0};
    ::ProductNames ProductNames = ::ProductNames::Wheat;

    void describe(engine::Fields& f) {
      f("PlantIndex", PlantIndex);
      f("isPlough", isPlough);
      f("isSeeded", isSeeded);
      f("isGrow", isGrow);
      f("isRiped", isRiped);
      f("isHarvested", isHarvested);
      f("PlantGrowth", PlantGrowth);
      f("PlantColor", PlantColor);
      f("ProductNames", ProductNames);
    }
  };

  /// Key of the tile's saved record, set per tile in the scene.
  std::string Tile_ID;
  /// Crop templates by PlantIndex: 0 wheat, 1 rice, 2 corn.
  std::vector<engine::TemplateRef> PlantsType;
  /// Stubble templates by PlantIndex.
  std::vector<engine::TemplateRef> thrashObjects;
  int PlantIndex = 0;
  /// Index of the tile's field in the fields manager's ActiveFields.
  int ParentID = 0;
  bool isPlough = false;
  /// Seeded: waiting to be planted, or growing.
  bool isSeeded = false;
  /// Full grown and ripening.
  bool isGrow = false;
  bool isRiped = false;
  /// Harvested since it was last ploughed; saved, never tested.
  bool isHarvested = false;
  bool isSpray = false;
  /// Growth time scale, above 0.
  float GrowthTim = 0;
  /// Ripening blend factor; the crop is fully yellow once it reaches 1. Not cleared by reset.
  float steps = 0;
  /// The current crop or stubble, a child of the tile.
  engine::Ref<engine::Object> Temp;
  engine::Ref<FieldsManager> Manager;
  /// What harvesting this tile yields.
  ::ProductNames ProductNames = ::ProductNames::Wheat;
  /// The record built by the last savingData.
  MaintileData savedTile;

  /// The tile a machine's trigger met: the MainTile of a collider tagged "FieldPatch"; null for
  /// any other collider, and for a "FieldPatch" collider without a tile, which machines ignore.
  static MainTile* OfPatch(const engine::Collider& col);

  /// Ploughs a tile that is not ploughed yet; true when that completed the field's ploughing. An
  /// already ploughed tile is refused (false), with a message when it carries a crop.
  bool Ploughing();
  /// Seeds the tile with crop `i` (a value other than Wheat, Rice or Corn keeps the crop it had);
  /// ignored while already seeded. Ploughing first is not required.
  void Seeding(PlantsName i);
  /// Sprays the tile once; true when that completed the field's spraying.
  bool Sprayinging();
  /// Harvests a ripe tile (false, and nothing changes, for an unripe one); true when that
  /// completed the field's harvest. PlantIndex and ProductNames stay for the caller to read.
  bool Harvesting();
  /// Spawns the crop; runs 360 s after seeding.
  void Planting();
  /// Spawns the stubble; runs 1 s after harvesting.
  void Trash();
  /// Shows the stubble of the tile's crop at once; no flag changes (a level's harvested field).
  void Harvested();
  /// Shows the tile's crop at full height: seeded no more, grown (a level's ripe field).
  void FullGrowed();
  /// Turns the crop's parts yellow at once: ripe, no longer ripening.
  void FullRipped();
  /// Removes the crop or stubble and clears isPlough, isSeeded, isGrow and isRiped; calls off a
  /// pending planting and stubble.
  void reset();
  /// Builds savedTile from the tile and stores it under Tile_ID.
  void savingData();

  void onEnable() override;
  void describe(engine::Fields& f) override;

 private:
  /// Spawns templates[PlantIndex] under the tile, or logs why it cannot.
  engine::Object* spawnChild(const std::vector<engine::TemplateRef>& templates, const char* what);
  void clearTemp();
  /// Starts the growth routine when there is a crop to grow or ripen and it is not running.
  void wake();
  engine::Routine Grow();
  /// One frame of growth, then ripening; false once nothing more will change.
  bool advance(float dt);
  bool report(bool (FieldsManager::*count)(int));

  engine::RoutineHandle grower_;
};

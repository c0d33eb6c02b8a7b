/*
 * Takes one tile through ploughing, sowing, growth, ripening and harvest. The work calls change
 * the flags and report to the manager, while delayed calls, cancellable by name, later put a crop
 * or stubble in Temp. wake looks at Temp and the flags together, so both must be set before it is
 * called; it starts Grow, which runs advance once a frame until that returns false. savingData
 * turns the current state into a record and stores it.
 */
#include "game/fields/MainTile.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MaterialSettings.h"
#include "game/common/Notification.h"
#include "game/fields/FieldsManager.h"
#include "game/persistence/DataHandler.h"
#include "game/persistence/Store.h"

namespace {

// Keys of the delayed calls. invoke and cancelInvoke must use the same one, or reset could not
// call off a pending crop or stubble.
constexpr const char* kPlanting = "Planting";
constexpr const char* kTrash = "Trash";
constexpr const char* kSeededMessage = "<color=red>Plants are seeded.cuttivating destroying</color>";
constexpr const char* kGrownMessage = "<color=red>destroying already grown feild</color>";

/// The renderer whose material colour stands for a crop part's colour, or null.
engine::MeshRenderer* partRenderer(engine::Transform* part) {
  return part ? part->object().getComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

engine::Object* MainTile::spawnChild(const std::vector<engine::TemplateRef>& templates, const char* what) {
  if (PlantIndex < 0 || static_cast<std::size_t>(PlantIndex) >= templates.size() ||
      templates[static_cast<std::size_t>(PlantIndex)].empty()) {
    engine::logError("{}: no {} template for PlantIndex {}", object().path(), what, PlantIndex);
    return nullptr;
  }
  return engine::spawnTemplate(world(), templates[static_cast<std::size_t>(PlantIndex)].name, &transform());
}

void MainTile::clearTemp() {
  if (engine::Object* current = Temp.get()) world().destroy(*current);
  // Destruction waits for the end of the frame, so the reference is emptied here; otherwise wake
  // and advance could still take the old object for the current crop.
  Temp.reset();
}

// The member pointer lets three operations share the missing-manager check. Seeding does its own,
// since its manager call returns nothing.
bool MainTile::report(bool (FieldsManager::*count)(int)) {
  FieldsManager* manager = Manager.get();
  if (!manager) {
    engine::logWarning("{}: the tile has no fields manager; the work is not counted", object().path());
    return false;
  }
  return (manager->*count)(ParentID);
}

MainTile* MainTile::OfPatch(const engine::Collider& col) {
  return col.object().compareTag("FieldPatch") ? col.object().getComponent<MainTile>() : nullptr;
}

bool MainTile::Ploughing() {
  // Seeding and growth leave isPlough set, so a ploughed and sown tile is refused until reset
  // clears the flag. A tile sown without ploughing passes, and reset removes its crop.
  if (isPlough) {
    if (isSeeded) {
      Notification::Note(kSeededMessage);
    } else if (isGrow || isRiped) {
      Notification::Note(kGrownMessage);
    }
    return false;
  }
  reset();
  isHarvested = false;
  isPlough = true;
  return report(&FieldsManager::isPloughed);
}

void MainTile::Seeding(PlantsName i) {
  if (isSeeded) return;
  switch (i) {
    case PlantsName::Wheat:
      PlantIndex = 0;
      // The leading :: is needed because the member ProductNames hides the enum of the same name.
      ProductNames = ::ProductNames::Wheat;
      break;
    case PlantsName::Rice:
      PlantIndex = 1;
      ProductNames = ::ProductNames::Rice;
      break;
    case PlantsName::Corn:
      PlantIndex = 2;
      ProductNames = ::ProductNames::Corn;
      break;
  }
  clearTemp();
  cancelInvoke(kTrash);
  invoke(kPlanting, kPlantingDelay, [this] { Planting(); });
  isSeeded = true;
  isRiped = false;
  isGrow = false;
  if (FieldsManager* manager = Manager.get()) {
    manager->isSeeded(ParentID);
  } else {
    engine::logWarning("{}: the tile has no fields manager; the work is not counted", object().path());
  }
}

bool MainTile::Sprayinging() {
  if (isSpray) return false;
  isSpray = true;
  return report(&FieldsManager::isSprayed);
}

bool MainTile::Harvesting() {
  if (!isRiped) return false;
  // Must precede the invoke below, since reset cancels any pending stubble call. It also clears
  // isPlough, so the tile can be ploughed again.
  reset();
  isHarvested = true;
  invoke(kTrash, kTrashDelay, [this] { Trash(); });
  return report(&FieldsManager::isHarvested);
}

void MainTile::Planting() {
  // If the spawn fails, Temp stays empty, wake starts nothing and the tile remains seeded.
  if (engine::Object* crop = spawnChild(PlantsType, "crop")) Temp.reset(crop);
  wake();
}

void MainTile::Trash() { Harvested(); }

void MainTile::Harvested() {
  if (engine::Object* stubble = spawnChild(thrashObjects, "stubble")) Temp.reset(stubble);
  wake();
}

void MainTile::FullGrowed() {
  if (engine::Object* crop = spawnChild(PlantsType, "crop")) {
    Temp.reset(crop);
    glm::vec3 scale = crop->transform().localScale();
    // Adds the whole growth span at once: a vertical scale of 0.1 becomes 6.1, which is
    // kFullHeight.
    scale.y += 6;
    crop->transform().setLocalScale(scale);
  }
  // This path does not go through Seeding, so the product is matched to PlantIndex here; any other
  // index keeps the earlier product.
  switch (PlantIndex) {
    case 0: ProductNames = ::ProductNames::Wheat; break;
    case 1: ProductNames = ::ProductNames::Rice; break;
    case 2: ProductNames = ::ProductNames::Corn; break;
    default: break;
  }
  isSeeded = false;
  isGrow = true;
  wake();
}

void MainTile::FullRipped() {
  if (engine::Object* crop = Temp.get()) {
    for (engine::Transform* part : crop->transform().children()) {
      if (engine::MeshRenderer* renderer = partRenderer(part)) renderer->material().colour = engine::toVec4(kYellow);
    }
  }
  // Once FullGrowed has cleared isSeeded, clearing isGrow too makes a running Grow end at its next
  // frame.
  isGrow = false;
  isRiped = true;
}

void MainTile::reset() {
  clearTemp();
  cancelInvoke(kPlanting);
  cancelInvoke(kTrash);
  isPlough = false;
  isSeeded = false;
  isGrow = false;
  isRiped = false;
}

void MainTile::wake() {
  // The running test keeps a tile to one routine; a second would call advance twice a frame and
  // double the growth speed.
  if (grower_.running() || !Temp || !(isSeeded || isGrow) || !object().activeInHierarchy()) return;
  grower_ = startRoutine(Grow());
}

engine::Routine MainTile::Grow() {
  do {
    co_await engine::nextFrame();
  } while (advance(time().deltaTime()));
}

bool MainTile::advance(float dt) {
  engine::Object* crop = Temp.get();
  if (!crop || !(isSeeded || isGrow)) return false;
  if (isSeeded) {
    glm::vec3 scale = crop->transform().localScale();
    if (scale.y < kFullHeight) {
      // With GrowthTim 60 the scale gains 6 / 60 = 0.1 a second, so growing from 0.1 to 6.1 takes
      // 60 seconds.
      scale.y += dt * 6 / GrowthTim;
      crop->transform().setLocalScale(scale);
    } else {
      // There is no return here, so the same call goes on to the ripening below.
      isSeeded = false;
      isGrow = true;
    }
  }
  if (!isGrow) return true;
  // From 0, steps reaches 1 after about 100 seconds. Each frame blends from the present colour,
  // not the original one, so the changes add up and the crop looks nearly yellow well before that.
  if (steps != 1) steps += dt * 0.01f;
  const glm::vec4 yellow = engine::toVec4(kYellow);
  for (engine::Transform* part : crop->transform().children()) {
    if (engine::MeshRenderer* renderer = partRenderer(part)) {
      glm::vec4& colour = renderer->material().colour;
      // Exactly yellow once steps reaches 1 (a + (b - a) can miss b by a rounding step).
      colour = steps >= 1 ? yellow : engine::lerp(colour, yellow, steps);
    }
  }
  isRiped = true;
  // From here on every frame would leave the crop exactly as yellow as it is now.
  return isSeeded || steps < 1;
}

// Starts growth for a crop that appeared while the object was inactive, when wake had to decline.
void MainTile::onEnable() { wake(); }

void MainTile::savingData() {
  // The braces fill the first six fields by position, so this list must follow the declaration
  // order in MaintileData. Scale and colour keep their zero defaults when nothing is shown.
  savedTile = MaintileData{PlantIndex, isPlough, isSeeded, isGrow, isRiped, isHarvested};
  savedTile.ProductNames = ProductNames;
  if (engine::Object* shown = Temp.get()) {
    savedTile.PlantGrowth = shown->transform().localScale().y;
    if (engine::MeshRenderer* renderer = partRenderer(shown->transform().child(0))) {
      savedTile.PlantColor = engine::toColor(renderer->material().colour);
    }
  }
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  // Save is not given a key; it comes from this static name, which must be set before each call or
  // the record would go under another tile's key.
  DataHandler::dataName = Tile_ID;
  DataHandler::Save(*settings, savedTile);
}

void MainTile::describe(engine::Fields& f) {
  f("Tile_ID", Tile_ID);
  f("PlantsType", PlantsType);
  f("thrashObjects", thrashObjects);
  f("PlantIndex", PlantIndex);
  f("ParentID", ParentID);
  f("isPlough", isPlough);
  f("isSeeded", isSeeded);
  f("isGrow", isGrow);
  f("isRiped", isRiped);
  f("isHarvested", isHarvested);
  f("isSpray", isSpray);
  f("GrowthTim", GrowthTim);
  f("Manager", Manager);
  f("ProductNames", ProductNames);
}

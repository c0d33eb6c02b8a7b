/*
 * Turns single worked tiles into field progress and completed tasks. A counting call first goes
 * through tileCount, which checks the field index and sizes the counters; it then raises the
 * tutorial signal, adds to its task's counter and reaches the GameManager for the bar and the
 * checkpoint. Without a GameManager the counters still run. The whole-field operations leave the
 * counters alone and work on the first list entry, through one helper for the ground and one for
 * the tiles.
 */
#include "game/fields/FieldsManager.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/reflect/Fields.h"
#include "game/fields/CreateField.h"
#include "game/fields/MainTile.h"
#include "game/fields/kr_Surface.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/TutorialSystem.h"

#include <cmath>

void FieldsManager::onCreate() {
  incrs.assign(ActiveFields.size(), 0);
  incrs2.assign(ActiveFields.size(), 0);
  incrs3.assign(ActiveFields.size(), 0);
  incrs4.assign(ActiveFields.size(), 0);
}

int FieldsManager::tileCount(int i) {
  // Fields listed after creation (built by code) get their counters on first use.
  for (std::vector<int>* counter : {&incrs, &incrs2, &incrs3, &incrs4}) {
    // Growing keeps the counts already reached and gives new entries 0.
    if (counter->size() < ActiveFields.size()) counter->resize(ActiveFields.size(), 0);
  }
  const bool inRange = i >= 0 && static_cast<std::size_t>(i) < ActiveFields.size();
  engine::Object* field = inRange ? ActiveFields[static_cast<std::size_t>(i)].get() : nullptr;
  CreateField* tiles = field ? field->getComponent<CreateField>() : nullptr;
  if (!tiles) {
    engine::logError("{}: no field {} with a CreateField; the tile is not counted", object().path(), i);
    return -1;
  }
  return static_cast<int>(tiles->allTiles.size());
}

void FieldsManager::showProgress(int counter, int tiles) const {
  // With 5 tiles, the second gives 2 / 4 = 0.5 and the fourth 4 / 4 = 1. For one tile, 1 / 0 is
  // infinity, which the NaN test below lets through.
  float amount = static_cast<float>(counter) / static_cast<float>(tiles - 1);
  // 0 / 0, a one-tile field emptied by its completion, shows as empty rather than as no number.
  if (std::isnan(amount)) amount = 0;
  if (GameManager* gm = GameManager::instance.get()) gm->UpdateProgressbar(amount);
}

void FieldsManager::completeTask() const {
  if (GameManager* gm = GameManager::instance.get()) gm->NextCheckPoint();
}

bool FieldsManager::countTile(std::vector<int>& counter, int i) {
  // Must come before the counter is indexed: it rejects a bad index and lengthens a counter that
  // is too short.
  const int tiles = tileCount(i);
  if (tiles < 0) return false;
  TutorialSystem::Raise(TutorialSystem::kTileWorked);
  int& count = counter[static_cast<std::size_t>(i)];
  count += 1;
  showProgress(count, tiles);
  // With 3 tiles the third call makes the count 3 > 2, so the task completes and the next tile
  // starts a new round at 1.
  if (count > tiles - 1) {
    completeTask();
    count = 0;
    return true;
  }
  return false;
}

bool FieldsManager::isPloughed(int i) { return countTile(incrs, i); }

bool FieldsManager::isSprayed(int i) { return countTile(incrs4, i); }

bool FieldsManager::isHarvested(int i) { return countTile(incrs3, i); }

// Differs from countTile in showing the bar after the reset: the third of 3 tiles shows 0 / 2 = 0
// here, where countTile would pass on 3 / 2.
void FieldsManager::isSeeded(int i) {
  const int tiles = tileCount(i);
  if (tiles < 0) return;
  TutorialSystem::Raise(TutorialSystem::kTileWorked);
  int& count = incrs2[static_cast<std::size_t>(i)];
  count += 1;
  if (count > tiles - 1) {
    completeTask();
    count = 0;
  }
  showProgress(count, tiles);
}

void FieldsManager::colourFirstField(const engine::Color& colour) {
  // Cleared before the plane is checked, so a missing plane leaves an empty list, not the surfaces
  // of an earlier call.
  WorkingFieldTexturers.clear();
  engine::Object* plane = ActiveFieldsPlanes.empty() ? nullptr : ActiveFieldsPlanes.front().get();
  if (!plane) {
    engine::logWarning("{}: no ground plane for the first field", object().path());
    return;
  }
  for (kr_Surface* surface : plane->getComponentsInChildren<kr_Surface>()) WorkingFieldTexturers.emplace_back(surface);
  for (const auto& surface : WorkingFieldTexturers) {
    if (kr_Surface* s = surface.get()) s->ChangeWholeColor(colour);
  }
}

template <class F>
void FieldsManager::forEachFirstFieldTile(F&& f) {
  engine::Object* field = ActiveFields.empty() ? nullptr : ActiveFields.front().get();
  CreateField* tiles = field ? field->getComponent<CreateField>() : nullptr;
  if (!tiles) {
    engine::logWarning("{}: the first field has no CreateField", object().path());
    return;
  }
  // A tile may spawn objects; walk a copy so the list stays whole.
  const std::vector<engine::Ref<engine::Object>> list = tiles->allTiles;
  for (const auto& t : list) {
    engine::Object* tile = t.get();
    if (MainTile* m = tile ? tile->getComponent<MainTile>() : nullptr) f(*m);
  }
}

void FieldsManager::FullyPloughField() { colourFirstField({1, 0, 0, 0}); }

void FieldsManager::FullySeededField() { colourFirstField({0, 1, 0, 0}); }

void FieldsManager::FullyGrownField() {
  // The order matters: FullGrowed puts the crop in Temp and sets isGrow, then FullRipped colours
  // that crop and clears isGrow again.
  forEachFirstFieldTile([](MainTile& tile) {
    tile.FullGrowed();
    tile.FullRipped();
  });
}

void FieldsManager::FullyHarvertedField() {
  // Harvested does not report to the manager, so presenting the field this way moves no counter.
  forEachFirstFieldTile([](MainTile& tile) { tile.Harvested(); });
  colourFirstField({0, 0, 0, 0});
}

void FieldsManager::describe(engine::Fields& f) {
  f("ActiveFields", ActiveFields);
  f("ActiveFieldsPlanes", ActiveFieldsPlanes);
  f("isFirstField", isFirstField);
  f("fieldIndex", fieldIndex);
}

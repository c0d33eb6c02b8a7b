#include "game/fields/FieldsManager.h"

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/reflect/Fields.h"
#include "game/fields/CreateField.h"
#include "game/fields/MainTile.h"
#include "game/fields/kr_Surface.h"

void FieldsManager::onCreate() {
  incrs.assign(ActiveFields.size(), 0);
  incrs2.assign(ActiveFields.size(), 0);
  incrs3.assign(ActiveFields.size(), 0);
  incrs4.assign(ActiveFields.size(), 0);
}

void FieldsManager::colourFirstField(const engine::Color& colour) {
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
  forEachFirstFieldTile([](MainTile& tile) {
    tile.FullGrowed();
    tile.FullRipped();
  });
}

void FieldsManager::FullyHarvertedField() {
  forEachFirstFieldTile([](MainTile& tile) { tile.Harvested(); });
  colourFirstField({0, 0, 0, 0});
}

void FieldsManager::describe(engine::Fields& f) {
  f("ActiveFields", ActiveFields);
  f("ActiveFieldsPlanes", ActiveFieldsPlanes);
  f("isFirstField", isFirstField);
  f("fieldIndex", fieldIndex);
}

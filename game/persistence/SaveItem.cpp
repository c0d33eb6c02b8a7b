/*
 * Turns a list of object and component pairs into one record of JSON texts, and back. SavingData
 * asks textOf for the text of each slot; GettingData, also run at start, hands each text to
 * restore. The two passes are tied together only by list position. Transforms go through
 * Notification's pose snapshot, other components through the reflection JSON, with a WorldPaths
 * built once per pass to express references.
 */
#include "game/persistence/SaveItem.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/WorldPaths.h"
#include "game/common/Notification.h"
#include "game/persistence/DataHandler.h"
#include "game/persistence/Store.h"

#include <optional>

namespace {

const CallTable<SaveItem>& callTable() {
  static const CallTable<SaveItem> table = [] {
    CallTable<SaveItem> t;
    t.add("SavingData", &SaveItem::SavingData).add("GettingData", &SaveItem::GettingData);
    return t;
  }();
  return table;
}

// Empty when the world has no AssetLibrary; both passes then hand a null paths pointer to the JSON
// functions.
std::optional<engine::WorldPaths> worldPaths(const engine::World& world) {
  auto* library = world.subsystem<engine::AssetLibrary>();
  if (!library) return std::nullopt;
  return std::optional<engine::WorldPaths>(std::in_place, world, library->components());
}

}  // namespace

// Null when the object is gone or no AssetLibrary is there to resolve the type name. Callers test
// for the transform name first, so transforms are saved and restored even without a library.
engine::Component* SaveItem::componentOf(const ComponentSlot& slot) const {
  engine::Object* target = slot.object.get();
  auto* library = world().subsystem<engine::AssetLibrary>();
  if (!target || !library) return nullptr;
  return library->components().findOn(*target, slot.component);
}

std::string SaveItem::textOf(const ComponentSlot& slot, const engine::RefPaths* paths) const {
  engine::Object* target = slot.object.get();
  if (target && slot.component == kTransform) {
    return engine::toJsonText(Notification::GetTransformValues(target->transform()));
  }
  if (engine::Component* component = componentOf(slot)) {
    return engine::dumpJson(engine::writeJson(component, engine::typeOf<engine::Component>(), paths));
  }
  // Reached for a missing object as well as a missing component, hence the fallback for the path.
  engine::logError("{}: no {} to save on '{}'; its entry is left empty", object().path(), slot.component,
                   target ? target->path() : std::string("(a missing object)"));
  return {};
}

void SaveItem::SavingData() {
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  const std::optional<engine::WorldPaths> paths = worldPaths(world());
  ItemData data;
  // A text is pushed even when it is empty, to keep positions aligned. With slots A, B, C and B
  // gone, the record holds A's text, an empty one and C's text, so C still finds its own at index
  // 2.
  for (const ComponentSlot& slot : SaveComponent) data.AllComponentData.push_back(textOf(slot, paths ? &*paths : nullptr));
  DataHandler::dataName = StoredKeys::save().text();
  DataHandler::Save(*settings, data);
}

void SaveItem::restore(const ComponentSlot& slot, const std::string& text, const engine::RefPaths* paths) const {
  engine::Object* target = slot.object.get();
  // The branches below only fill this in, so a single log line reports a bad text, JSON that does
  // not fit and a missing target.
  std::optional<engine::FieldError> error;
  if (target && slot.component == kTransform) {
    // Parsed into a local first, so a text that fails to parse never moves the object.
    TransfromObj pose;
    error = engine::fromJsonText(text, pose);
    if (!error) Notification::SetTransformValues(target->transform(), pose);
  } else if (engine::Component* component = componentOf(slot)) {
    engine::Json json;
    error = engine::parseJson(text, json);
    // Read with the same Component type that textOf writes with; the two calls have to stay a
    // pair.
    if (!error) error = engine::readJson(json, component, engine::typeOf<engine::Component>(), {.paths = paths});
  } else {
    error = engine::FieldError{"", "its object or component is gone"};
  }
  if (error) {
    engine::logError("{}: saved {} of '{}' not restored: {}", object().path(), slot.component,
                     target ? target->path() : std::string("(a missing object)"), error->text());
  }
}

void SaveItem::GettingData() {
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  DataHandler::dataName = StoredKeys::save().text();
  const std::optional<ItemData> data = DataHandler::Get<ItemData>(*settings);
  if (!data) return;
  if (data->AllComponentData.size() != SaveComponent.size()) {
    engine::logWarning("{}: {} saved entries for {} components; the entries both have are restored", object().path(),
                       data->AllComponentData.size(), SaveComponent.size());
  }
  const std::optional<engine::WorldPaths> paths = worldPaths(world());
  // Texts are matched to slots by index, not by name, so reordering SaveComponent sends old texts
  // to other components; append new slots at the end. With 3 texts and 2 slots, indices 0 and 1
  // are restored and the third text is ignored.
  const std::size_t count = std::min(data->AllComponentData.size(), SaveComponent.size());
  for (std::size_t i = 0; i < count; ++i) {
    // An empty text marks an entry that could not be saved; skipping it avoids a parse error for
    // it on each load.
    if (!data->AllComponentData[i].empty()) restore(SaveComponent[i], data->AllComponentData[i], paths ? &*paths : nullptr);
  }
}

void SaveItem::onStart() { GettingData(); }

void SaveItem::describe(engine::Fields& f) { f("SaveComponent", SaveComponent); }

bool SaveItem::Call(std::string_view operation, const CallArgs& args) { return callTable().call(*this, operation, args); }

bool SaveItem::HasCall(std::string_view operation) const { return callTable().has(operation); }

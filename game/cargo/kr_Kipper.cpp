/*
 * Keeps a tipping trailer's load in one of two forms, a row of pieces shown by count or a heap
 * scaled in height, with materialTypes and matIndex choosing the current one. Both forms hold
 * their fullness as a share from 0 to 1, which MaxStorage converts to units. Stations fill and
 * empty the load through a routine that runs while a station contact lasts, whereas poured cargo
 * goes through AddLoad and TakeLoad and uses the heap form. IsEmpty and IsFull are shared by both
 * ways and have to follow the stored share.
 */
#include "game/cargo/kr_Kipper.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFillPerSecondAtOneStorageUnit = 100;

// Fill values are equal within a relative 1e-6; the moves towards 0 and 1 reach them exactly.
bool equal(float a, float b) { return std::abs(a - b) <= 1e-6f * std::max(std::abs(a), std::abs(b)); }

void setActive(const engine::Ref<engine::Object>& object, bool active) {
  if (engine::Object* o = object.get()) o->setActive(active);
}

const CallTable<kr_Kipper>& callTable() {
  static const CallTable<kr_Kipper> table = [] {
    CallTable<kr_Kipper> t;
    t.add("MaterialTriggerEvent", &kr_Kipper::MaterialTriggerEvent)
        .add("UpdateCoCall", &kr_Kipper::UpdateCoCall)
        .addCollider("TriggerEnter", &kr_Kipper::TriggerEnter)
        .addCollider("TriggerExit", &kr_Kipper::TriggerExit);
    return t;
  }();
  return table;
}

}  // namespace

void kr_Kipper::MaterialType::describe(engine::Fields& f) {
  f("name", name);
  f("parentTransfom", parentTransfom);
}

// Clearing first lets start-up and SetMaterial both gather without listing a piece twice. Pieces
// that have left the root are dropped from the list by the next gathering.
void kr_Kipper::CountMaterial::gather() {
  carryObjects.clear();
  if (engine::Object* root = parentTransfom.get()) {
    for (engine::Transform* child : root->transform().children()) carryObjects.emplace_back(&child->object());
  }
}

// The index must be below the size of carryObjects; it is not checked here.
engine::Object* kr_Kipper::CountMaterial::carried(std::size_t i) const {
  engine::Object* o = carryObjects[i].get();
  engine::Object* root = parentTransfom.get();
  // A piece that fell off left the root: it is no longer part of the load.
  if (!o || !root || o->transform().parent() != &root->transform()) return nullptr;
  return o;
}

void kr_Kipper::CountMaterial::Initialize() {
  gather();
  setActive(parentTransfom, true);
}

// Shows the pieces but leaves value alone, so the caller has to set it to 1 as SetMaterial does.
void kr_Kipper::CountMaterial::FullLoaded() {
  for (std::size_t i = 0; i < carryObjects.size(); ++i) {
    if (engine::Object* o = carried(i)) o->setActive(true);
  }
}

void kr_Kipper::CountMaterial::show() {
  // With 10 pieces and a value of 0.25 the limit is 2.5, so pieces 0, 1 and 2 show. Piece 0 shows
  // even at a value of 0, which is why emptyBy hides the root of an emptied load.
  const float shownUpTo = value * static_cast<float>(carryObjects.size());
  for (std::size_t i = 0; i < carryObjects.size(); ++i) {
    if (engine::Object* o = carried(i)) o->setActive(static_cast<float>(i) <= shownUpTo);
  }
}

bool kr_Kipper::CountMaterial::Add(float speed, float elapsed) {
  value = engine::moveTowards(value, 1, elapsed * speed);
  // An emptied load's root was hidden; filling it again must show what it fills.
  setActive(parentTransfom, true);
  show();
  return equal(value, 1);
}

bool kr_Kipper::CountMaterial::Remove(float speed, float elapsed) {
  value = engine::moveTowards(value, 0, elapsed * speed);
  show();
  // The tolerance is relative, so against 0 only an exact 0 counts as equal; moveTowards lands
  // there exactly.
  return equal(value, 0);
}

void kr_Kipper::CountMaterial::EmptyMat() {
  for (std::size_t i = 0; i < carryObjects.size(); ++i) {
    if (engine::Object* o = carried(i)) o->setActive(false);
  }
}

void kr_Kipper::CountMaterial::describe(engine::Fields& f) {
  MaterialType::describe(f);
  f("value", value);
}

void kr_Kipper::ScaleMaterial::gather() {
  engine::Object* root = parentTransfom.get();
  // All three axes are read because apply writes all three back. Filling without gathering first
  // would lose the heap's own width and length.
  scale = root ? root->transform().localScale() : glm::vec3(0);
}

void kr_Kipper::ScaleMaterial::apply() {
  if (engine::Object* root = parentTransfom.get()) root->transform().setLocalScale(scale);
}

void kr_Kipper::ScaleMaterial::Initialize() {
  gather();
  setActive(parentTransfom, true);
}

void kr_Kipper::ScaleMaterial::FullLoaded() {
  scale.y = 1;
  apply();
}

// Raises only the height, by elapsed times speed, and sets the new scale before the root is shown.
bool kr_Kipper::ScaleMaterial::Add(float speed, float elapsed) {
  scale.y = engine::moveTowards(scale.y, 1, elapsed * speed);
  apply();
  setActive(parentTransfom, true);
  return equal(scale.y, 1);
}

bool kr_Kipper::ScaleMaterial::Remove(float speed, float elapsed) {
  scale.y = engine::moveTowards(scale.y, 0, elapsed * speed);
  apply();
  return equal(scale.y, 0);
}

void kr_Kipper::ScaleMaterial::EmptyMat() {
  scale.y = 0;
  apply();
  setActive(parentTransfom, false);
}

void kr_Kipper::ScaleMaterial::describe(engine::Fields& f) {
  MaterialType::describe(f);
  f("scale", scale);
}

// Guards the casts of matIndex: a negative index, one past the end or the other form gives false.
// With no valid load both current lookups return null and the callers change no load object.
bool kr_Kipper::holds(typesEnum kind) const {
  const std::size_t count = kind == typesEnum::Count ? countMaterials.size() : scaleMaterials.size();
  return materialTypes == kind && matIndex >= 0 && static_cast<std::size_t>(matIndex) < count;
}

kr_Kipper::CountMaterial* kr_Kipper::currentCount() {
  return holds(typesEnum::Count) ? &countMaterials[static_cast<std::size_t>(matIndex)] : nullptr;
}

kr_Kipper::ScaleMaterial* kr_Kipper::currentScale() {
  return holds(typesEnum::Scale) ? &scaleMaterials[static_cast<std::size_t>(matIndex)] : nullptr;
}

void kr_Kipper::onStart() {
  IJointAble::onStart();
  // A share of the capacity per second: with a MaxStorage of 1000 it is 0.1, so a station fills
  // the trailer in 10 s.
  speed = kFillPerSecondAtOneStorageUnit / MaxStorage;
  // The load the trailer starts with may never see SetMaterial; filling it needs its objects
  // and its heap's own proportions, gathered here without changing what it shows.
  if (CountMaterial* count = currentCount()) count->gather();
  if (ScaleMaterial* heap = currentScale()) heap->gather();
}

// A bad index is logged and leaves the former load in place. Without isLoadTrolly the load is only
// selected and its root shown; IsEmpty and IsFull keep their values.
void kr_Kipper::SetMaterial(typesEnum _materialTypes, int _index, bool isLoadTrolly) {
  const std::size_t count = _materialTypes == typesEnum::Count ? countMaterials.size() : scaleMaterials.size();
  if (_index < 0 || static_cast<std::size_t>(_index) >= count) {
    engine::logError("{}: no {} load at index {} (the trailer has {})", object().path(),
                     _materialTypes == typesEnum::Count ? "Count" : "Scale", _index, count);
    return;
  }
  // Both selectors must be set before currentCount and currentScale, which read them.
  materialTypes = _materialTypes;
  matIndex = _index;
  if (CountMaterial* load = currentCount()) {
    load->Initialize();
    if (isLoadTrolly) {
      load->FullLoaded();
      load->value = 1;
    }
  } else if (ScaleMaterial* heap = currentScale()) {
    heap->Initialize();
    if (isLoadTrolly) heap->FullLoaded();
  }
  // A load shown full is a full load: a drop station must be able to empty it.
  if (isLoadTrolly) IsEmpty = false;
}

std::string kr_Kipper::GetMaterialName() const {
  // The cast of a negative index does no harm here, since i is used only after holds has accepted
  // matIndex.
  const auto i = static_cast<std::size_t>(matIndex);
  if (holds(typesEnum::Count)) return countMaterials[i].name;
  if (holds(typesEnum::Scale)) return scaleMaterials[i].name;
  return {};
}

void kr_Kipper::Add() {
  IsEmpty = false;
  const float elapsed = time().deltaTime();
  if (CountMaterial* load = currentCount()) IsFull = load->Add(speed, elapsed);
  else if (ScaleMaterial* heap = currentScale()) IsFull = heap->Add(speed, elapsed);
}

void kr_Kipper::Remove() { emptyBy(speed, time().deltaTime()); }

// Lowers the load by rate times elapsed, as a share of the capacity. Remove passes the station
// speed and the step time, while TakeLoad passes a rate of 1 and the share itself as the time.
void kr_Kipper::emptyBy(float rate, float elapsed) {
  IsFull = false;
  MaterialType* current = nullptr;
  if (CountMaterial* load = currentCount()) {
    IsEmpty = load->Remove(rate, elapsed);
    current = load;
  } else if (ScaleMaterial* heap = currentScale()) {
    IsEmpty = heap->Remove(rate, elapsed);
    current = heap;
  }
  if (IsEmpty && current) setActive(current->parentTransfom, false);
  // With the product cleared, a later station load is not mistaken by TakeLoad for poured cargo.
  if (IsEmpty) Product = ::ProductNames::Null;
}

// IsEmpty overrides the stored share, because a heap can have a height from the scene while the
// trailer counts as empty. Otherwise a share of 0.25 of 1000 reads as 250 units.
float kr_Kipper::LoadAmount() const {
  if (IsEmpty) return 0;
  const auto i = static_cast<std::size_t>(matIndex);
  if (holds(typesEnum::Count)) return countMaterials[i].value * MaxStorage;
  if (holds(typesEnum::Scale)) return scaleMaterials[i].scale.y * MaxStorage;
  return 0;
}

float kr_Kipper::AddLoad(::ProductNames product, float amount) {
  if (amount <= 0 || MaxStorage <= 0 || IsFull) return 0;
  // An empty trailer switches to heap 0 and takes on the offered product. A loaded one accepts
  // more only in heap form and only of the product it already holds.
  if (IsEmpty) {
    if (scaleMaterials.empty()) return 0;
    if (!holds(typesEnum::Scale) || matIndex != 0) SetMaterial(typesEnum::Scale, 0, false);
    Product = product;
  } else if (Product != product || !holds(typesEnum::Scale)) {
    return 0;
  }
  ScaleMaterial& heap = scaleMaterials[static_cast<std::size_t>(matIndex)];
  // The gathered height may come from the scene, so a first pour starts it from 0. This has to
  // happen while IsEmpty still tells a first pour from a top-up.
  if (IsEmpty) heap.scale.y = 0;
  IsEmpty = false;
  // With a MaxStorage of 1000 and a height of 0.75, an offer of 400 finds room for 250. The heap
  // then rises by 0.25 to 1, and IsFull is set.
  const float taken = std::min(amount, std::max(0.f, 1 - heap.scale.y) * MaxStorage);
  // The heap rises by the poured share of its capacity: speed 1 over that share of a second.
  IsFull = heap.Add(1, taken / MaxStorage);
  return taken;
}

float kr_Kipper::TakeLoad(float amount) {
  // Only bulk cargo poured in can be taken out; a scene's or a station's load is not a product.
  const float held = Product == ::ProductNames::Null ? 0.f : LoadAmount();
  // A positive held amount also means MaxStorage is not 0, so the division below has a valid
  // divisor.
  if (amount <= 0 || held <= 0) return 0;
  // Taking 50 of 250 held units at a MaxStorage of 1000 lowers the height from 0.25 to 0.2.
  const float taken = std::min(amount, held);
  // The whole rest empties the heap exactly; a part lowers it by its share of the capacity.
  emptyBy(1, taken >= held ? 1.f : taken / MaxStorage);
  return taken;
}

// Loops without an end of its own; TriggerExit stops it. Each pass changes the load by one step
// and then waits for the next physics step, and a full or empty load just idles.
engine::Routine kr_Kipper::UpdateCo() {
  for (;;) {
    if (isLoadStation && !IsFull) Add();
    if (isDropStation && !IsEmpty) Remove();
    co_await engine::afterPhysicsStep();
  }
}

void kr_Kipper::UpdateCoCall() {
  // A second loop would double the filling rate, so a contact made while one is running starts
  // none.
  if (!updateCorrotine.running()) updateCorrotine = startRoutine(UpdateCo());
}

void kr_Kipper::TriggerEnter(engine::Collider& col) {
  engine::Object& station = col.object();
  if (station.compareTag("DropStation")) {
    isDropStation = true;
    UpdateCoCall();
  }
  if (station.compareTag("LoadStation")) {
    isLoadStation = true;
    UpdateCoCall();
  }
}

void kr_Kipper::TriggerExit(engine::Collider& col) {
  engine::Object& station = col.object();
  if (station.compareTag("DropStation")) isDropStation = false;
  if (station.compareTag("LoadStation")) isLoadStation = false;
  // The routine serves both kinds of station, so it goes on while either flag is still set.
  if (!isDropStation && !isLoadStation) stopRoutine(updateCorrotine);
}

void kr_Kipper::MaterialTriggerEvent() {
  // The callback is optional; with none set, a dropped piece changes nothing here.
  if (CounterAction) CounterAction();
}

bool kr_Kipper::Call(std::string_view operation, const CallArgs& args) {
  // Names in the trailer's own table win over the hitch's, which gets only what the table did not
  // handle.
  return callTable().call(*this, operation, args) || IJointAble::Call(operation, args);
}

bool kr_Kipper::HasCall(std::string_view operation) const {
  return callTable().has(operation) || IJointAble::HasCall(operation);
}

void kr_Kipper::describe(engine::Fields& f) {
  IJointAble::describe(f);
  f("countMaterials", countMaterials);
  f("scaleMaterials", scaleMaterials);
  f("MaxStorage", MaxStorage);
  f("materialTypes", materialTypes);
  f("matIndex", matIndex);
  f("IsEmpty", IsEmpty);
  f("IsFull", IsFull);
  f("isLoadStation", isLoadStation);
  f("isDropStation", isDropStation);
  // onStart computes speed from MaxStorage, so a value read in before start is replaced.
  f("speed", speed);
}

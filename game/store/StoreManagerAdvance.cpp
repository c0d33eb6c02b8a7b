/*
 * Keeps one position, Index within CatagoryIndex, and derives what the store shows from it and
 * from the stored settings. Next and Previous move the position; ShowStoreElement then fills the
 * texts, aims the camera and calls CheckBuyStatus, which sets isBuy from the ownership key. Buy
 * relies on that flag to choose between purchase and selection, so code that changes the position
 * or the ownership must show the element again afterwards. Cash belongs to the settings, and
 * _TotalCash is a copy that onUpdate refreshes.
 */
#include "game/store/StoreManagerAdvance.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Adverts.h"
#include "game/menu/MenuManager.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"
#include "game/store/StoreCamera.h"
#include "game/store/VehicleColors.h"

#include <cmath>

namespace {

// The colour panel has four lock overlays, and four display models take paint.
constexpr int kLockCount = 4;
constexpr int kPaintedModels = 4;
// The one display model whose paint is its second material.
constexpr int kSecondMaterialModel = 2;

// Built once, on first use, and shared by all instances, since it holds member pointers and no
// object. ColorSelectBtn and ColorLock go in through addInt because they take a number.
const CallTable<StoreManagerAdvance>& callTable() {
  static const CallTable<StoreManagerAdvance> table = [] {
    CallTable<StoreManagerAdvance> t;
    t.add("Next", &StoreManagerAdvance::Next)
        .add("Previous", &StoreManagerAdvance::Previous)
        .add("Buy", &StoreManagerAdvance::Buy)
        .addInt("ColorSelectBtn", &StoreManagerAdvance::ColorSelectBtn)
        .addInt("ColorLock", &StoreManagerAdvance::ColorLock)
        .add("ColorBack", &StoreManagerAdvance::ColorBack)
        .add("StartLevelSelection", &StoreManagerAdvance::StartLevelSelection)
        .add("BackToMenu", &StoreManagerAdvance::BackToMenu)
        .add("AddCashWatchVideo", &StoreManagerAdvance::AddCashWatchVideo)
        .add("RewardForWatchVideo", &StoreManagerAdvance::RewardForWatchVideo)
        .add("Addcoins", &StoreManagerAdvance::Addcoins);
    return t;
  }();
  return table;
}

// An unset reference is skipped, which is what lets a scene leave out the optional texts.
void setText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->text = std::move(value);
}

}  // namespace

engine::Settings* StoreManagerAdvance::settings() const { return Store::of(world()); }

// Gives -1 both for a category outside the catalogue and for an empty one. element() relies on
// this: every Index from 0 up is then greater than the last index and yields null, so neither
// vector is read out of range.
int StoreManagerAdvance::lastIndex(int catagory) const {
  if (catagory < 0 || static_cast<std::size_t>(catagory) >= StoreElements.size()) return -1;
  return static_cast<int>(StoreElements[static_cast<std::size_t>(catagory)].Elements.size()) - 1;
}

const _StoreElementProperties* StoreManagerAdvance::element() const {
  if (Index < 0 || Index > lastIndex(CatagoryIndex)) return nullptr;
  return &StoreElements[static_cast<std::size_t>(CatagoryIndex)].Elements[static_cast<std::size_t>(Index)];
}

void StoreManagerAdvance::createKeys(engine::Settings& s) {
  StoredKeys::TotalCash().createIfAbsent(s);
  // The key of the very first element stands for the whole set: once it exists no ownership key is
  // touched, so purchases survive later starts.
  if (!StoredKeys::CatagoryElementLock(0, 0).has(s)) {
    for (std::size_t c = 0; c < StoreElements.size(); ++c) {
      for (std::size_t e = 0; e < StoreElements[c].Elements.size(); ++e) {
        StoredKeys::CatagoryElementLock(static_cast<int>(c), static_cast<int>(e)).set(s, 0);
      }
    }
    // Written apart from the loop below so that the marker key exists even when the catalogue is
    // empty. Both writes must follow the loop that sets the keys to 0, or they would be undone.
    StoredKeys::CatagoryElementLock(0, 0).set(s, 1);
    for (std::size_t c = 0; c < StoreElements.size(); ++c) StoredKeys::CatagoryElementLock(static_cast<int>(c), 0).set(s, 1);
  }
  if (!StoredKeys::SelectedPlayer().has(s)) {
    StoredKeys::SelectedPlayer().set(s, 0);
    StoredKeys::SelectedCatagory().set(s, 0);
  }
}

void StoreManagerAdvance::onStart() {
  for (std::size_t c = 0; c < StoreElements.size(); ++c) {
    if (StoreElements[c].Elements.empty()) {
      engine::logError("{}: store category {} ('{}') has no elements; paging passes over it", object().path(), c,
                       StoreElements[c]._Name);
    }
  }
  // The keys are made before the first showing because CheckBuyStatus reads them; in the other
  // order the first vehicle of a fresh store would not yet have its ownership key of 1.
  if (engine::Settings* s = settings()) createKeys(*s);
  ShowStoreElement();
  if (!Locks.empty() && Locks[0]) Locks[0]->setActive(false);
}

// Overwrites _TotalCash from the settings, so a change made to the field alone lasts only until
// the next update; Buy and RewardForWatchVideo therefore store it as well. Without settings the
// field keeps its own value.
void StoreManagerAdvance::onUpdate() {
  if (const engine::Settings* s = settings()) _TotalCash = static_cast<float>(StoredKeys::TotalCash().get(*s));
  showCash();
}

void StoreManagerAdvance::showCash() { setText(TotalCash, engine::NumberFormat::text(_TotalCash)); }

void StoreManagerAdvance::setCashBar(bool shown) {
  engine::Text* text = TotalCash.get();
  engine::Transform* bar = text ? text->transform().parent() : nullptr;
  if (bar) bar->object().setActive(shown);
}

void StoreManagerAdvance::ShowStoreElement() {
  const _StoreElementProperties* shown = element();
  // A position outside the catalogue leaves the texts, the camera target and isBuy as they were.
  if (!shown) return;
  setText(_PriceText, "");
  setText(_PriceText, engine::NumberFormat::text(shown->_Price));
  setText(_NameText, shown->_Name);
  setText(_HpText, engine::NumberFormat::text(shown->Hp));
  setText(_SpeedText, engine::NumberFormat::text(shown->Speed));
  setText(_WeightText, engine::NumberFormat::text(shown->Weight));
  if (StoreCamera* camera = cam.get()) camera->target = shown->_Object;
  CheckBuyStatus();
}

// Only a stored value of exactly 1 counts as owned. Without settings nothing is owned, so the main
// button stays in its buying state.
void StoreManagerAdvance::CheckBuyStatus() {
  const engine::Settings* s = settings();
  const bool owned = s && StoredKeys::CatagoryElementLock(CatagoryIndex, Index).get(*s) == 1;
  if (engine::Button* button = btnBuy.get()) {
    if (auto* image = button->getComponent<engine::Image>()) image->picture = owned ? NextImage : BuyImage;
  }
  if (engine::Image* padlock = LockImage.get()) padlock->object().setActive(!owned);
  isBuy = !owned;
}

void StoreManagerAdvance::RefreshLocks() {
  const engine::Settings* s = settings();
  const int count = std::min(kLockCount, static_cast<int>(Locks.size()));
  for (int k = 0; k < count; ++k) {
    engine::Object* lock = Locks[static_cast<std::size_t>(k)].get();
    // The key is built from the overlay's object name, so renaming an overlay in the scene leaves
    // earlier unlocks behind under the old name. Without settings the overlays are all shown.
    if (lock) lock->setActive(!s || StoredKeys::ColorLock(lock->name(), Index).get(*s) != 1);
  }
}

int StoreManagerAdvance::nextCatagory(int step) const {
  const int categories = static_cast<int>(StoreElements.size());
  int c = CatagoryIndex;
  // A category without elements is passed over; with every one empty the store stays put.
  for (int tries = 0; tries < categories; ++tries) {
    // The second remainder is needed because C++ gives a negative one for a negative number: with
    // 3 categories, stepping -1 from 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2.
    c = ((c + step) % categories + categories) % categories;
    if (lastIndex(c) >= 0) return c;
  }
  return CatagoryIndex;
}

void StoreManagerAdvance::Next() {
  Adverts::Interstitial(world());
  if (StoreElements.empty()) return;
  // In a category of 3 elements, Index 2 is the last, so the next step goes to Index 0 of the
  // following category that has elements, or of the same one if no other has any.
  if (Index >= lastIndex(CatagoryIndex)) {
    Index = 0;
    CatagoryIndex = nextCatagory(1);
  } else {
    Index += 1;
  }
  ShowStoreElement();
  RefreshLocks();
}

void StoreManagerAdvance::Previous() {
  Adverts::Interstitial(world());
  if (StoreElements.empty()) return;
  if (Index <= 0) {
    // The category must change before lastIndex is asked, or Index would be the last position of
    // the category being left. If all categories are empty, Index becomes -1 and element() gives
    // null.
    CatagoryIndex = nextCatagory(-1);
    Index = lastIndex(CatagoryIndex);
  } else {
    Index -= 1;
  }
  ShowStoreElement();
  RefreshLocks();
}

void StoreManagerAdvance::message(std::string msg) {
  // Stops the earlier message's pending close. Otherwise a message shown 2 seconds after another
  // would be closed after 1 second by the first one's routine. This also stops any other routine
  // running on this component.
  stopAllRoutines();
  startRoutine(ShowDialogue(std::move(msg), false));
}

// Works in two modes chosen by isBuy. A purchase ends by showing the element again, which clears
// isBuy when the ownership key was stored, so the next press selects the vehicle.
void StoreManagerAdvance::Buy() {
  Adverts::Interstitial(world());
  engine::Settings* s = settings();
  if (isBuy) {
    const _StoreElementProperties* shown = element();
    if (!shown) return;
    // Cash equal to the price is enough.
    if (_TotalCash < shown->_Price) {
      message(kNotEnoughCash);
      return;
    }
    _TotalCash -= shown->_Price;
    showCash();
    if (s) {
      // With 1000 cash and a price of 399.5 the remainder 600.5 is stored as 600. The ownership
      // key must be set before ShowStoreElement below, which reads it to switch the button and the
      // padlock.
      StoredKeys::TotalCash().set(*s, static_cast<std::int32_t>(engine::roundHalfEven(_TotalCash)));
      StoredKeys::CatagoryElementLock(CatagoryIndex, Index).set(*s, 1);
    }
    ShowStoreElement();
    message(kPurchased);
    return;
  }
  if (s) {
    StoredKeys::SelectedCatagory().set(*s, CatagoryIndex);
    StoredKeys::SelectedPlayer(CatagoryIndex).set(*s, Index);
    StoredKeys::PlayCar().set(*s, Index);
  }
  if (MenuManager* menu = MenuManager::instance.get()) menu->PanelActivity(false, false, false, false, false, false, false, true);
  RefreshLocks();
  setCashBar(false);
}

// Takes the message by value because the coroutine can outlive the caller's string.
engine::Routine StoreManagerAdvance::ShowDialogue(std::string msg, bool /*watchVideo*/) {
  engine::Object* panel = _DialoguePanel.get();
  if (!panel) co_return;
  panel->setActive(true);
  if (auto* text = panel->getComponentInChildren<engine::Text>(true)) text->text = std::move(msg);
  co_await engine::waitSeconds(kDialogueSeconds);
  // The reference is read again after the wait, since the panel may have been destroyed meanwhile
  // and the earlier pointer would then dangle.
  if (engine::Object* still = _DialoguePanel.get()) still->setActive(false);
}

void StoreManagerAdvance::ColorSelectBtn(int num) {
  Adverts::Interstitial(world());
  const std::optional<engine::Color> colour = VehicleColors::Of(num);
  if (colour && Index >= 0 && Index < kPaintedModels && static_cast<std::size_t>(Index) < stores.size()) {
    engine::Object* model = stores[static_cast<std::size_t>(Index)].get();
    engine::Transform* body = model ? model->transform().child(0) : nullptr;
    auto* renderer = body ? body->object().getComponent<engine::MeshRenderer>() : nullptr;
    // Code 1 at position 2 turns the second material of the first child of stores[2] red. The size
    // check below skips a model that lacks that slot.
    const std::size_t slot = Index == kSecondMaterialModel ? 1 : 0;
    if (renderer && slot < renderer->materials().size()) {
      renderer->materials()[slot]->colour = {colour->r, colour->g, colour->b, colour->a};
    }
  }
  if (engine::Settings* s = settings()) StoredKeys::ColorStore().set(*s, num);
}

void StoreManagerAdvance::ColorBack() {
  Adverts::Interstitial(world());
  if (MenuManager* menu = MenuManager::instance.get()) {
    menu->PanelActivity(false, false, false, false, false, false, false, false);
    menu->PanelActivity(false, false, false, false, false, true, false, false);
  }
}

// Unlocks nothing itself: the number is kept in nums because the callback takes no argument, and
// ColorLockBack reads it from there.
void StoreManagerAdvance::ColorLock(int num) {
  nums = num;
  Adverts::Rewarded(*this, AdRewardKind::ColorLock, [this] { ColorLockBack(); });
}

void StoreManagerAdvance::ColorLockBack() {
  if (nums < 0 || static_cast<std::size_t>(nums) >= Locks.size() || !Locks[static_cast<std::size_t>(nums)]) {
    engine::logError("{}: there is no colour lock {} to open", object().path(), nums);
    return;
  }
  engine::Object& lock = *Locks[static_cast<std::size_t>(nums)];
  lock.setActive(false);
  // RefreshLocks tests for this same 1 under the same key, so the overlay stays hidden when this
  // position is shown again.
  if (engine::Settings* s = settings()) StoredKeys::ColorLock(lock.name(), Index).set(*s, 1);
}

void StoreManagerAdvance::Addcoins() {
  Adverts::Rewarded(*this, AdRewardKind::AddCoins, [this] { AddCoinsBack(); });
}

// Changes only the stored cash; the next onUpdate brings the sum into _TotalCash and onto the
// display.
void StoreManagerAdvance::AddCoinsBack() {
  if (engine::Settings* s = settings()) StoredKeys::TotalCash().add(*s, kAdvertCash);
}

void StoreManagerAdvance::AddCashWatchVideo() { message(kWatchToGetCash); }

void StoreManagerAdvance::RewardForWatchVideo() {
  _TotalCash += kWatchVideoCash;
  // Drops the fraction where Buy rounds: 700.7 + 200 is stored as 900.
  if (engine::Settings* s = settings()) StoredKeys::TotalCash().set(*s, static_cast<std::int32_t>(std::trunc(_TotalCash)));
  showCash();
}

void StoreManagerAdvance::StartLevelSelection() {
  Adverts::Interstitial(world());
  if (MenuManager* menu = MenuManager::instance.get()) menu->ShowLevelSelection();
}

void StoreManagerAdvance::BackToMenu() {
  Adverts::Interstitial(world());
  setCashBar(true);
}

bool StoreManagerAdvance::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool StoreManagerAdvance::HasCall(std::string_view operation) const { return callTable().has(operation); }

// Lists the scene's settings only. State such as Index, _TotalCash and isBuy is left out and
// begins at the defaults in the class.
void StoreManagerAdvance::describe(engine::Fields& f) {
  f("TotalCash", TotalCash);
  f("_PriceText", _PriceText);
  f("btnBuy", btnBuy);
  f("LockImage", LockImage);
  f("BuyImage", BuyImage);
  f("NextImage", NextImage);
  f("_DialoguePanel", _DialoguePanel);
  f("_watchVideo", _watchVideo);
  f("cam", cam);
  f("StoreElements", StoreElements);
  f("stores", stores);
  f("Locks", Locks);
  f("_NameText", _NameText);
  f("_HpText", _HpText);
  f("_SpeedText", _SpeedText);
  f("_WeightText", _WeightText);
}

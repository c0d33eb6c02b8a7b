/*
 * Turns the stored unlock counter into a row of enabled level buttons and turns a click back into
 * the stored level choice. Showing the panel creates the keys once, the start enables buttons and
 * resets the choice to level 1, and later clicks overwrite that choice. Scene calls arrive by name
 * through the call table, which reads their text argument as a number before a member function
 * runs. Levels count from 1, while button indexes count from 0.
 */
#include "game/gameplay/LevelSelection.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/common/Adverts.h"
#include "game/menu/AudioController.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"

#include <algorithm>

namespace {

// A level button's first two children carry its unlocked look.
constexpr std::size_t kUnlockedLookChildren = 2;

// Built on first use and then shared by all instances, since the entries are member pointers
// rather than bound objects. onClickLevel takes whole numbers only: "3" runs it, "2.5" makes Call
// return false.
const CallTable<LevelSelection>& callTable() {
  static const CallTable<LevelSelection> table = [] {
    CallTable<LevelSelection> t;
    t.addInt("onClickLevel", &LevelSelection::onClickLevel).addNumber("Slider", &LevelSelection::Slider);
    return t;
  }();
  return table;
}

}  // namespace

// The panel's first showing is its creation as far as the keys go: the keys appear when a
// player first reaches the level choice, not when the menu loads with the panel hidden.
void LevelSelection::onEnable() {
  if (createdKeys_) return;
  createdKeys_ = true;
  if (engine::Settings* s = Store::of(world())) {
    StoredKeys::CurrentLevel().createIfAbsent(*s);
    StoredKeys::UnlockLevel().createIfAbsent(*s);
  }
}

void LevelSelection::onStart() {
  engine::Settings* s = Store::of(world());
  const int unlocked = s ? StoredKeys::UnlockLevel().get(*s) : 1;
  // The smallest of the three wins: 25 unlocked, 20 levels and 12 buttons open 12. A counter of 0
  // or less opens none, because the loop never runs.
  const int open = std::min({unlocked, levelCount, static_cast<int>(LevelButtons.size())});
  for (int i = 0; i < open; ++i) {
    engine::Button* button = LevelButtons[static_cast<std::size_t>(i)].get();
    if (!button) continue;
    button->interactable = true;
    const auto& children = button->transform().children();
    // A button with fewer than two children switches on just those it has.
    for (std::size_t c = 0; c < std::min(kUnlockedLookChildren, children.size()); ++c) children[c]->object().setActive(true);
  }
  if (s) StoredKeys::CurrentLevel().set(*s, 1);
  placeSelector(0);
}

// An index outside the list, an unset selector or a button without a RectTransform leaves the
// selector where it was. With the button at x = 117 the selector goes to 100.
void LevelSelection::placeSelector(int buttonIndex) {
  if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= LevelButtons.size()) return;
  engine::RectTransform* selector = Selector.get();
  engine::Button* button = LevelButtons[static_cast<std::size_t>(buttonIndex)].get();
  auto* place = button ? button->getComponent<engine::RectTransform>() : nullptr;
  if (selector && place) selector->anchoredPosition.x = place->anchoredPosition.x - kSelectorOffset;
}

// Takes the 1-based number, so it passes Level_No - 1 to placeSelector. A number without a button
// is logged and changes neither the stored choice nor the selector.
void LevelSelection::onClickLevel(int Level_No) {
  if (Level_No < 1 || Level_No > static_cast<int>(LevelButtons.size())) {
    engine::logError("{}: there is no level button {} (the panel has {})", object().path(), Level_No,
                     LevelButtons.size());
    return;
  }
  if (engine::Settings* s = Store::of(world())) StoredKeys::CurrentLevel().set(*s, Level_No);
  placeSelector(Level_No - 1);
  AudioController::PlayClick(world());
}

// The value is a step added to the current scroll position, not a position: 0.5 with a step of
// -0.2 asks for 0.3.
void LevelSelection::Slider(float value) {
  Adverts::Interstitial(world());
  if (engine::Scrollbar* scroll = bar.get()) scroll->setValue(scroll->value() + value);
  AudioController::PlayClick(world());
}

bool LevelSelection::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool LevelSelection::HasCall(std::string_view operation) const { return callTable().has(operation); }

void LevelSelection::describe(engine::Fields& f) {
  f("LevelButtons", LevelButtons);
  f("Selector", Selector);
  f("bar", bar);
  f("levelCount", levelCount);
}

/*
 * Chooses a level, stores it as the current one and loads the gameplay scene. The start joins Play
 * to the button's click, and Play asks LevelToPlay afresh each time, so a changed unlock counter
 * counts at the next click.
 */
#include "game/gameplay/MenuPlayButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Button.h"
#include "game/menu/AudioController.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"

#include <algorithm>

// A positive `level` wins over the unlock counter, and without a store the counter is taken as 1.
// With `level` 0, a counter of 21 and lastLevel 20, the result is 20. The inner max keeps the
// upper bound at 1 or more, as std::clamp needs bounds in order.
int MenuPlayButton::LevelToPlay() const {
  const engine::Settings* s = Store::of(world());
  const int wanted = level > 0 ? level : (s ? StoredKeys::UnlockLevel().get(*s) : 1);
  return std::clamp(wanted, 1, std::max(1, lastLevel));
}

// The level is stored before the load, so it is already in place when the gameplay scene starts.
void MenuPlayButton::Play() {
  if (engine::Settings* s = Store::of(world())) StoredKeys::CurrentLevel().set(*s, LevelToPlay());
  if (AudioController* audio = AudioController::instance(world())) audio->PlayOnButtonClick();
  if (!world().hasScene("Gameplay")) {
    engine::logError("{}: there is no Gameplay scene to load", object().path());
    return;
  }
  world().loadScene("Gameplay");
}

void MenuPlayButton::onStart() {
  if (engine::Settings* s = Store::of(world())) {
    StoredKeys::CurrentLevel().createIfAbsent(*s);
    StoredKeys::UnlockLevel().createIfAbsent(*s);
  }
  // The time scale may still be 0 from the complete or failed panel that led here.
  world().time().setTimeScale(1);
  if (auto* button = getComponent<engine::Button>()) button->onClick.join(*this, [this] { Play(); });
  else engine::logError("{}: MenuPlayButton needs a Button on the same object", object().path());
}

void MenuPlayButton::describe(engine::Fields& f) {
  f("level", level);
  f("lastLevel", lastLevel);
}

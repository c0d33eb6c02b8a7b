#include "game/gameplay/SceneButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

void SceneButton::Click() { InvokeCalls(onClick, object().path()); }

// Joined at creation, which runs even on an inactive panel: a button tapped in the very frame
// its panel is shown has not had its start yet, and the tap would be lost.
void SceneButton::onCreate() { join(false); }

void SceneButton::onStart() {
  CheckCalls(onClick, object().path());
  join(true);
}

void SceneButton::join(bool report) {
  if (joined_) return;
  engine::Button* button = getComponent<engine::Button>();
  if (!button) {
    // A button added after this component in code arrives before the start.
    if (report) engine::logError("{}: SceneButton needs a Button on the same object", object().path());
    return;
  }
  button->onClick.join(*this, [this] { Click(); });
  joined_ = true;
}

void SceneButton::describe(engine::Fields& f) { f("onClick", onClick); }

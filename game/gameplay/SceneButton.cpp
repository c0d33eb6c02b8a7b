#include "game/gameplay/SceneButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

void SceneButton::Click() { InvokeCalls(onClick, object().path()); }

void SceneButton::onStart() {
  CheckCalls(onClick, object().path());
  if (joined_) return;
  engine::Button* button = getComponent<engine::Button>();
  if (!button) {
    engine::logError("{}: SceneButton needs a Button on the same object", object().path());
    return;
  }
  button->onClick.join(*this, [this] { Click(); });
  joined_ = true;
}

void SceneButton::describe(engine::Fields& f) { f("onClick", onClick); }

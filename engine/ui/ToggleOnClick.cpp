/*
 * Joins a handler to the button's click hook on creation and leaves it on destruction, with this
 * component as the key for both.
 */
#include "engine/ui/ToggleOnClick.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Button.h"

namespace engine {

void ToggleOnClick::describe(Fields& f) { f("target", target); }

void ToggleOnClick::onCreate() {
  Button* button = getComponent<Button>();
  if (!button) {
    logWarning("'{}': ToggleOnClick needs a Button on the same object", object().path());
    return;
  }
  button->onClick.join(*this, [this] {
    // The target is looked at on each click, so it may be set or go away after creation.
    if (target) target->setActive(!target->activeSelf());
  });
}

void ToggleOnClick::onDestroy() {
  if (Button* button = getComponent<Button>()) button->onClick.leave(*this);
}

}  // namespace engine

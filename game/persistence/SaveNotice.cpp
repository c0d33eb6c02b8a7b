/*
 * Polls the store's save problem at start and on every update, and mirrors it into the message
 * text and the panel's visibility. Without a store the problem counts as empty.
 */
#include "game/persistence/SaveNotice.h"

#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Text.h"
#include "game/persistence/Store.h"

void SaveNotice::refresh() {
  const engine::Settings* settings = Store::of(world());
  const std::string_view problem = settings ? settings->saveProblem() : std::string_view();
  if (problem != shown_) {
    shown_ = problem;
    if (engine::Text* text = message.get()) text->text = std::string(kPrefix) + shown_;
  }
  // Equal means out of step: active with nothing to say, or hidden with a problem. It is checked
  // even when the text is unchanged.
  if (engine::Object* p = panel.get(); p && p->activeSelf() == shown_.empty()) p->setActive(!shown_.empty());
}

void SaveNotice::describe(engine::Fields& f) {
  f("panel", panel);
  f("message", message);
}

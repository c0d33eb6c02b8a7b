/*
 * Polls the LocalAdService on the same object each update and makes the screen match it: the panel
 * is active while the service reports showing, and the label counts the seconds left. The close
 * button only tells the service to close; the panel goes at the next update that finds nothing
 * showing.
 */
#include "packages/adverts/SponsoredPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/adverts/LocalAdService.h"

#include <cmath>

#include <fmt/format.h>

namespace adverts {

void SponsoredPanel::describe(engine::Fields& f) {
  f("panel", panel);
  f("countdown", countdown);
  f("closeButton", closeButton);
}

void SponsoredPanel::onStart() {
  if (!getComponent<LocalAdService>()) {
    engine::logWarning("'{}': SponsoredPanel needs a LocalAdService on the same object", object().path());
  }
  if (closeButton) {
    closeButton->onClick.join(*this, [this] {
      if (auto* service = getComponent<LocalAdService>()) service->close();
    });
  }
}

void SponsoredPanel::onUpdate() {
  auto* service = getComponent<LocalAdService>();
  const bool showing = service && service->showing();
  if (panel && panel->activeSelf() != showing) panel->setActive(showing);
  if (!showing) {
    // No real count is -1, so the next advert writes its text even if it starts at the number
    // shown last.
    shownSeconds_ = -1;
    return;
  }
  const int seconds = static_cast<int>(std::ceil(service->secondsLeft()));
  if (countdown && seconds != shownSeconds_) {
    countdown->text = fmt::format("Sponsored\n{}", seconds);
    shownSeconds_ = seconds;
  }
}

}  // namespace adverts

/*
 * Polls the driven vehicle every frame and mirrors its tank into an image fill and a label,
 * keeping no state of its own, so a change of vehicle shows on the next update.
 */
#include "game/gameplay/TankGauge.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/machines/HarvesterController.h"

#include <fmt/format.h>

void TankGauge::describe(engine::Fields& f) {
  f("fill", fill);
  f("amount", amount);
}

void TankGauge::onLateUpdate() {
  engine::Object* vehicle = GameManager::DrivenVehicle();
  const HarvesterController* tank = vehicle ? vehicle->getComponent<HarvesterController>() : nullptr;
  const float held = tank ? tank->AmountStorage : 0.f;
  const float capacity = tank ? tank->MaxUnitStorage : 0.f;
  // A capacity of 0 would divide by zero, so it gives an empty fill. 120 of 480 fills 0.25.
  if (engine::Image* image = fill.get()) image->fillAmount = capacity > 0 ? engine::clamp01(held / capacity) : 0.f;
  if (engine::Text* text = amount.get()) {
    std::string shown = fmt::format("{:.0f}/{:.0f}", held, capacity);
    // Assigned only when the rounded text differs, so an unchanged label is not touched.
    if (text->text != shown) text->text = std::move(shown);
  }
}

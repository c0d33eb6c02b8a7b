/*
 * Returns two sliders to rest and sizes a button bar. The pointer operations only flip isRace and
 * isSteer; the physics step reads those flags and moves the sliders, while the frame update
 * recounts the shown buttons from scratch.
 */
#include "game/input/HandlesController.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

void HandlesController::describe(engine::Fields& f) {
  f("RaceSlider", RaceSlider);
  f("SteerSlider", SteerSlider);
  f("backGroud", backGroud);
  f("contents", contents);
}

void HandlesController::onPhysicsStep() {
  // A 0.02 s step gives 0.04, so a lever let go at 1 needs 25 steps to reach 0.
  const float step = kReturnRate * time().deltaTime();
  if (engine::Slider* race = RaceSlider.get(); race && isRace) {
    const float v = race->value();
    if (v < kRaceLockFrom) {
      race->setValue(engine::moveTowards(v, 0, step));
    } else if (v > kRaceLockFrom) {
      race->setValue(kRaceFull);
    }
  }
  if (engine::Slider* steering = SteerSlider.get(); steering && isSteer) {
    steering->setValue(engine::moveTowards(steering->value(), 0, step));
  }
}

void HandlesController::onUpdate() {
  int shown = 0;
  for (const auto& button : contents) {
    if (button && button->object().activeSelf()) ++shown;
  }
  // Three shown buttons give 10 + 114 x 3 = 352.
  width = kBarMargin + kButtonWidth * static_cast<float>(shown);
  if (engine::RectTransform* bar = backGroud.get()) bar->sizeDelta.x = width;
}

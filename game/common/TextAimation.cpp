#include "game/common/TextAimation.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

void TextAimation::onStart() {
  rect.reset(getComponent<engine::RectTransform>());
  if (engine::RectTransform* r = rect.get()) width = -r->rect().width;
}

void TextAimation::onUpdate() {
  engine::RectTransform* r = rect.get();
  if (!r) return;
  float& x = r->anchoredPosition.x;
  x = engine::moveTowards(x, width, kSpeed * time().deltaTime());
  // moveTowards lands exactly on the target, so the comparison is exact by design.
  if (x == width) x = width * -0.5f;
}

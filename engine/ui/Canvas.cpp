/*
 * Works out how a UI tree maps onto the screen. scaleFor turns the screen and reference sizes into
 * one factor, scale applies it to the current screen, and rootGeometry divides the screen by it to
 * get the canvas rectangle. rootGeometry also writes the object's Transform, so calling it is not
 * a pure query.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

float Canvas::scaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  // Written as a negated "all positive" test so that NaN sizes are caught too; the logarithms and
  // divisions below need positive values.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) {
    logWarning("canvas scale for screen {}x{} and reference {}x{} is undefined; using 1", screen.x, screen.y,
               reference.x, reference.y);
    return 1;
  }
  const float m = std::isfinite(match) ? clamp01(match) : 1.f;
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  // With a 3840x1080 screen, a 1920x1080 reference and m = 0.5, logW is 1 and logH is 0, so the
  // result is 2^0.5, about 1.414.
  return std::exp2(logW + (logH - logW) * m);
}

glm::vec2 Canvas::screenSize() const {
  if (const UiSystem* ui = world().subsystem<UiSystem>()) return ui->screenSize();
  return kReferenceResolution;
}

float Canvas::scale() const { return scaleFor(screenSize(), referenceResolution, matchWidthOrHeight); }

bool Canvas::isRoot() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->object().getComponent<Canvas>()) return false;
  }
  return true;
}

RectGeometry Canvas::rootGeometry() {
  const float s = scale();
  const glm::vec2 size = screenSize() / s;
  Transform& t = transform();
  // Screen pixels are the world units of UI objects. A canvas under a plain (non-UI) parent
  // undoes that parent's placement so the mirror still holds.
  const glm::vec3 wantScale{s, s, 1};
  if (t.position() != glm::vec3(0)) t.setPosition(glm::vec3(0));
  if (t.rotation() != glm::quat(1, 0, 0, 0)) t.setRotation(glm::quat(1, 0, 0, 0));
  const glm::vec3 have = t.lossyScale();
  // The tolerance is relative to s, so rounding in the parent chain does not cause a rewrite on
  // each call. Under a parent scaled by 2, s = 1.5 needs a local scale of 0.75; a zero parent
  // scale cannot be undone, so s is used directly.
  if (std::abs(have.x - wantScale.x) > 1e-6f * s || std::abs(have.y - wantScale.y) > 1e-6f * s) {
    const glm::vec3 ps = t.parent() ? t.parent()->lossyScale() : glm::vec3(1);
    t.setLocalScale({ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? 1 / ps.z : 1});
  }
  RectGeometry g;
  g.rect = {0, 0, size.x, size.y};
  g.toScreen = glm::mat4(1);
  g.toScreen[0].x = s;
  g.toScreen[1].y = s;
  g.valid = true;
  return g;
}

void Canvas::describe(Fields& f) {
  f("referenceResolution", referenceResolution);
  f("matchWidthOrHeight", matchWidthOrHeight);
  f("sortOrder", sortOrder);
  f("overrideSorting", overrideSorting);
}

}  // namespace engine

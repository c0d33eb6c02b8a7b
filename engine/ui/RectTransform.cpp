/*
 * Computes an element's rectangle and screen mapping from its parent's. `geometry` climbs to the
 * root canvas through `geometryOf`, then `place` runs on the way back down, so even a query such
 * as `rect` lays out the RectTransforms above it and may write their Transforms.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/TypeOf.h"
#include "engine/ui/Canvas.h"

namespace engine {

float RectTransform::rotation() const {
  float z = transform().localEulerAngles().z;
  // Gives a signed angle: 270 reads as -90.
  return z > 180 ? z - 360 : z;
}

void RectTransform::setRotation(float degrees) {
  glm::vec3 e = transform().localEulerAngles();
  transform().setLocalEulerAngles({e.x, e.y, degrees});
}

glm::vec2 RectTransform::scale() const { return glm::vec2(transform().localScale()); }

void RectTransform::setScale(glm::vec2 s) { transform().setLocalScale({s.x, s.y, transform().localScale().z}); }

void RectTransform::fillParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

Rect RectTransform::rect() { return geometry().rect; }

RectGeometry RectTransform::place(const RectGeometry& parent) {
  Transform& t = transform();
  const glm::vec3 local = t.localPosition();
  // A move from a mirrored (10, 20) to (15, 20) adds (5, 0) to the anchored position. Before the
  // first layout nothing is mirrored, so the local position is simply overwritten.
  if (mirrored_ && (local.x != mirrored_->x || local.y != mirrored_->y)) {
    anchoredPosition += glm::vec2(local) - *mirrored_;
  }

  const Rect& pr = parent.rect;
  const glm::vec2 lo = pr.min() + anchorMin * pr.size();
  const glm::vec2 hi = pr.min() + anchorMax * pr.size();
  // Anchors 0.25 and 0.75 on a 200-wide parent span 100; a delta of 20 makes the width 120.
  const glm::vec2 size = (hi - lo) + sizeDelta;
  const glm::vec2 at = lo + (hi - lo) * pivot + anchoredPosition;

  if (local.x != at.x || local.y != at.y) t.setLocalPosition({at.x, at.y, local.z});
  // Must follow every placement, or the layout's own write would count as a move next time.
  mirrored_ = at;

  RectGeometry g;
  g.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // The element's depth plays no part on screen; leave it out so tilted parents cannot shift it.
  g.toScreen = parent.toScreen * compose({at.x, at.y, 0}, t.localRotation(), t.localScale());
  g.valid = parent.valid;
  return g;
}

RectGeometry RectTransform::geometry() {
  if (Canvas* c = getComponent<Canvas>(); c && c->isRoot()) return c->rootGeometry();
  Transform* parent = transform().parent();
  if (!parent) return {};
  const RectGeometry pg = geometryOf(parent->object());
  // Returning before `place` leaves the Transform and anchored position untouched outside a
  // canvas.
  if (!pg.valid) return {};
  return place(pg);
}

RectGeometry RectTransform::geometryOf(Object& object) {
  if (Canvas* c = object.getComponent<Canvas>(); c && c->isRoot()) return c->rootGeometry();
  if (RectTransform* rt = object.getComponent<RectTransform>()) return rt->geometry();
  // A plain object's own Transform is ignored; it takes its parent's geometry as it is.
  if (Transform* parent = object.transform().parent()) return geometryOf(parent->object());
  return {};
}

void RectTransform::describe(Fields& f) {
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("pivot", pivot);
  f("anchoredPosition", anchoredPosition);
  f("sizeDelta", sizeDelta);
}

}  // namespace engine

/*
 * Copies transform and object state into plain records and writes it back through the setters. The
 * braced lists in each of() fill members by position, so they must follow the member order in the
 * header.
 */
#include "engine/reflect/TransformFields.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

TransformFields TransformFields::of(const Transform& transform) {
  return {transform.localPosition(), transform.localEulerAngles(), transform.localScale()};
}

void TransformFields::applyTo(Transform& transform) const {
  transform.setLocalPosition(position);
  if (rotation != transform.localEulerAngles()) transform.setLocalEulerAngles(rotation);
  transform.setLocalScale(scale);
}

WorldPlacement WorldPlacement::of(const Transform& transform) {
  return {transform.position(), transform.eulerAngles(), transform.forward(), transform.right(), transform.up()};
}

ObjectFields ObjectFields::of(const Object& object) {
  return {object.name(), object.tag(), object.layer(), object.activeSelf(), object.activeInHierarchy()};
}

// The record's activeInHierarchy is ignored here; a changed value has no effect.
void ObjectFields::applyTo(Object& object) const {
  object.setName(name);
  object.setTag(tag);
  object.setLayer(layer);
  object.setActive(active);
}

}  // namespace engine

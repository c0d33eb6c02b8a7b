/*
 * Finds where a hitch takes place: the transform of a single marker, or the markers reachable from
 * a hook collider. The order of that list carries meaning, as FixedAttach mounts on its second
 * entry.
 */
#include "game/machines/AttachmentPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Fields.h"

engine::Transform& AttachmentPoint::point() const {
  engine::Object* p = attamentPoint.get();
  return p ? p->transform() : transform();
}

std::vector<engine::Ref<AttachmentPoint>> AttachmentPoint::OfHook(const engine::Collider& hook) {
  std::vector<engine::Ref<AttachmentPoint>> points;
  for (AttachmentPoint* p : hook.object().getComponentsInParent<AttachmentPoint>()) points.emplace_back(p);
  // A lone point is dropped as well, so callers need only test for an empty list. The count is
  // logged before the list is cleared.
  if (points.size() < 2) {
    engine::logError("{}: a hook needs a towing AttachmentPoint and one on the vehicle's root, found {}; nothing hitches",
                     hook.object().path(), points.size());
    points.clear();
  }
  return points;
}

void AttachmentPoint::describe(engine::Fields& f) {
  f("attamentPoint", attamentPoint);
  f("connnetedBody", connnetedBody);
}

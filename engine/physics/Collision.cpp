/*
 * Both views reach the scene object through their collider pointer, which is dereferenced
 * unchecked, so call these only when it is set.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

Object& Collision::object() const { return collider->object(); }
Transform& Collision::transform() const { return collider->transform(); }

Object& RaycastHit::object() const { return collider->object(); }
Transform& RaycastHit::transform() const { return collider->transform(); }

}  // namespace engine

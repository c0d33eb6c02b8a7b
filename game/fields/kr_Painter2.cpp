/*
 * Turns the configured channel into a colour once at start-up, then on each physics step casts a
 * ray down and hands the hit point, squared radius and colour to the surface below.
 */
#include "game/fields/kr_Painter2.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Fields.h"
#include "game/fields/kr_Surface.h"

void kr_Painter2::onStart() {
  switch (color) {
    case ColorSelection::Base: _MainColor = {0, 0, 0, 0}; break;
    case ColorSelection::Red: _MainColor = {1, 0, 0, 0}; break;
    case ColorSelection::Green: _MainColor = {0, 1, 0, 0}; break;
    case ColorSelection::Blue: _MainColor = {0, 0, 1, 0}; break;
    case ColorSelection::Alpha: _MainColor = {0, 0, 0, 1}; break;
  }
  // Squared once here, so a change to Radius after start-up does not alter what is painted.
  sqrRadius = Radius * Radius;
}

void kr_Painter2::onPhysicsStep() {
  engine::PhysicsWorld* physics = world().subsystem<engine::PhysicsWorld>();
  if (!physics) return;
  engine::RaycastHit hit;
  if (!physics->raycast(transform().position(), glm::vec3(0, -1, 0), kReach, hit)) return;
  if (kr_Surface* surface = hit.collider->object().getComponent<kr_Surface>()) {
    // The hit point is passed in world space; ColorModification converts it to the surface's local
    // space.
    surface->ColorModification(hit.point, sqrRadius, _MainColor);
  }
}

void kr_Painter2::describe(engine::Fields& f) {
  f("color", color);
  f("_MainColor", _MainColor);
  f("Radius", Radius);
}

/*
 * Runs an animal as a small state machine: each frame the update shows the current state on the
 * Animator, advances a walk that is under way, then counts down to the next decision. decide() is
 * reached from that timer and from a trigger contact, and hands over through AnimSpeed,
 * currentwaypoint and isMove, which the next update acts on.
 */
#include "game/world/AnimalController.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Fields.h"

#include <glm/geometric.hpp>

namespace {
constexpr float kDecisionSeconds = 3;
constexpr float kWalkSpeed = 2;
// Close enough to a walking point to stop there.
constexpr float kArrival = 0.5f;
constexpr int kWalk = 3;
}  // namespace

void AnimalController::onCreate() { anim = getComponent<engine::Animator>(); }

void AnimalController::onUpdate() {
  engine::Object* pasture = WayPointMananger.get();
  if (!pasture) return;
  // Once filled the list is kept, so children added to the pasture later are not picked.
  if (WayPoints.empty()) {
    for (engine::Transform* child : pasture->transform().children()) WayPoints.emplace_back(&child->object());
  }
  if (engine::Animator* a = anim.get()) a->setFloat("Speed", AnimSpeed);

  const float dt = time().deltaTime();
  if (isMove) {
    engine::Object* goal = static_cast<std::size_t>(currentwaypoint) < WayPoints.size()
                               ? WayPoints[static_cast<std::size_t>(currentwaypoint)].get()
                               : nullptr;
    engine::Transform& t = transform();
    if (!goal || glm::distance(t.position(), goal->transform().position()) <= kArrival) {
      // A walking point removed from the scene ends the walk where the animal stands.
      AnimSpeed = 0;
      isMove = false;
    } else {
      const glm::vec3 to = goal->transform().position();
      t.setPosition(engine::moveTowards(t.position(), to, kWalkSpeed * dt));
      t.lookAt(to);
    }
  }

  // The countdown also runs and restarts during a walk, so an animal that arrives stands in state
  // 0 only for the rest of the current period.
  Delaytime -= dt;
  if (Delaytime <= 0) {
    Delaytime = kDecisionSeconds;
    if (!isMove) decide();
  }
}

void AnimalController::decide() {
  Decision = world().random().range(0, 4);
  AnimSpeed = static_cast<float>(Decision);
  if (Decision != kWalk) return;
  if (WayPoints.empty()) {
    AnimSpeed = 0;
    return;
  }
  currentwaypoint = world().random().range(0, static_cast<int>(WayPoints.size()));
  isMove = true;
}

void AnimalController::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Cow")) return;
  // decide() sets isMove but never clears it, so the old walk has to end here.
  isMove = false;
  decide();
}

void AnimalController::describe(engine::Fields& f) {
  f("WayPointMananger", WayPointMananger);
  f("Delaytime", Delaytime);
}

/*
 * Each physics step takes the cars in list order: a car at its point first gets its next index
 * from arrive(), then moves and turns towards it. The cars share Stationindex, isTrainMove and
 * isStopedTrain, so one car's arrival can halt the whole train. The halt clears isTrainMove until
 * the delayed StartTrain() sets it again; endRun() clears it and destroys the object.
 */
#include "game/world/TrainMovement.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Fields.h"

#include <glm/geometric.hpp>

namespace {
// A car this close to its point has arrived.
constexpr float kArrival = 1;
}  // namespace

// Car indices and Stationindex carry over, so until the first arrival the old mark still decides
// where the train halts.
void TrainMovement::TrainComes(int _Direction, float _delay) {
  isTrainMove = true;
  Direction = _Direction;
  delay = _delay;
  isStopedTrain = false;
}

void TrainMovement::StartTrain() { isTrainMove = true; }

engine::Object* TrainMovement::point(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= waypoints.size()) return nullptr;
  return waypoints[static_cast<std::size_t>(index)].get();
}

void TrainMovement::onStart() {
  // A car that cannot be driven stands still; say so once rather than every step.
  for (std::size_t i = 0; i < TrainParts.size(); ++i) {
    const TrainPart& car = TrainParts[i];
    if (!car.Part) engine::logError("{}: car {} has no Part", object().path(), i);
    else if (!point(car.CurruntPoint))
      engine::logError("{}: car {} drives to point {}, which the track ({} points) does not have", object().path(), i,
                       car.CurruntPoint, waypoints.size());
  }
}

void TrainMovement::onPhysicsStep() {
  if (!isTrainMove) return;
  const float step = time().deltaTime() * Speed;
  for (TrainPart& car : TrainParts) {
    engine::Object* body = car.Part.get();
    if (!body || !point(car.CurruntPoint)) continue;
    engine::Transform& t = body->transform();
    // The train is going at the end of this frame; its cars need no further steps.
    if (arrive(car, t)) return;
    const glm::vec3 goal = point(car.CurruntPoint)->transform().position();
    t.setPosition(engine::moveTowards(t.position(), goal, step));
    t.lookAt(goal);
    // The loop goes on after a halt, so the cars behind still make this step and keep their
    // spacing. Without isStopedTrain the train would halt again right after resuming, as the car
    // still drives to the same point.
    if (Stationindex == car.CurruntPoint && !isStopedTrain) {
      isTrainMove = false;
      isStopedTrain = true;
      invoke("StartTrain", delay, [this] { StartTrain(); });
    }
  }
}

bool TrainMovement::arrive(TrainPart& car, engine::Transform& body) {
  if (glm::distance(body.position(), point(car.CurruntPoint)->transform().position()) >= kArrival) return false;
  const int last = static_cast<int>(waypoints.size()) - 1;
  // With eight points, a rising car that reaches point 4 gets 5, which matches the mark and halts
  // a train that has not halted yet; one that reaches 6 gets 7, the last, and ends the run.
  if (Direction == 1) {
    Stationindex = 5;
    ++car.CurruntPoint;
    // Only a car that was already driving to the last point gets here.
    if (car.CurruntPoint > last) {
      car.CurruntPoint = 0;
      if (engine::Object* first = point(0)) body.setPosition(first->transform().position());
    } else if (car.CurruntPoint == last) {
      endRun(last);
      return true;
    }
  } else {
    --car.CurruntPoint;
    Stationindex = 3;
    if (car.CurruntPoint < 0) {
      car.CurruntPoint = last;
      if (engine::Object* end = point(last)) body.setPosition(end->transform().position());
    } else if (car.CurruntPoint == 0) {
      endRun(0);
      return true;
    }
  }
  return false;
}

void TrainMovement::endRun(int lastPoint) {
  isTrainMove = false;
  for (TrainPart& car : TrainParts) car.CurruntPoint = lastPoint;
  world().destroy(object());
}

void TrainMovement::describe(engine::Fields& f) {
  f("TrainParts", TrainParts);
  f("waypoints", waypoints);
  f("Speed", Speed);
  f("delay", delay);
  f("isTrainMove", isTrainMove);
  f("Direction", Direction);
  f("Stationindex", Stationindex);
  f("isStopedTrain", isStopedTrain);
}

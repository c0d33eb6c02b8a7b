#pragma once
// A train running along a track of points: every car drives to its own next point at `Speed`,
// turned to face it, so cars placed one behind the other along the track stay in line. A run
// halts once at the station for `delay` seconds and ends at the end of the line, where the
// train's object (cars included) is destroyed.
//
// With Direction 1 the cars drive along rising point indices, otherwise along falling ones.
// Each arrival moves the station mark to the point after point 4 in the direction of travel
// (5 rising, 3 falling), so the train halts as soon as one car has passed point 4 (or, before
// any arrival, when a car is driving to point 4). A run ends when a car's next point would be
// the last point (rising) or point 0 (falling): a train leaves the scene one point before the
// end of its track, so that point can sit out of sight.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/world/TrainPart.h"

#include <vector>

class TrainMovement : public engine::Component {
 public:
  // Settings.
  /// The cars, front first in the direction of travel.
  std::vector<TrainPart> TrainParts;
  /// The track points, in order.
  std::vector<engine::Ref<engine::Object>> waypoints;
  /// Units per second.
  float Speed = 10;
  /// Seconds of the station halt.
  float delay = 4;
  bool isTrainMove = false;
  int Direction = 1;
  int Stationindex = 4;
  /// The run's station halt has happened.
  bool isStopedTrain = false;

  /// A new run: the train moves in `_Direction` and will halt once more, for `_delay` seconds.
  void TrainComes(int _Direction, float _delay);
  /// Resumes after the station halt.
  void StartTrain();

  void onStart() override;
  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;

 private:
  /// True when the car's arrival ended the run.
  bool arrive(TrainPart& car, engine::Transform& body);
  void endRun(int lastPoint);
  engine::Object* point(int index) const;
};

#pragma once
// Lays a track mark on field ground under a point of a machine. The harvester carries two
// mark-laying objects, switched on while it works and off otherwise; while active and marking
// (`isCreate`), each drops a point on the field below it every fifth physics step and chains
// the points into one strip through the skid-mark strips `skit`.
//
// Only ground named exactly "Fields" (the painted field surface) takes marks: roads and yards
// do not, and neither does a field more than 5 below the object. A point that finds no field
// leaves the strip as it is, so the next one on a field joins it. While the object is inactive
// nothing runs and the count and strip are kept, so a resumed strip continues from its last point.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "packages/skidmarks/SkidMarks.h"

class SkidCreator : public engine::Component {
 public:
  /// Physics steps from one point to the next.
  static constexpr int kStepsPerMark = 5;
  /// How far below the object a field is looked for.
  static constexpr float kReach = 5;

  // Settings.
  engine::Ref<skidmarks::SkidMarks> skit;
  bool isCreate = false;

  // State.
  /// Index of the last point laid, -1 before the strip starts.
  int lastSkidmark = -1;
  /// Physics steps counted since the last point was tried.
  float delay = 0;

  void onPhysicsStep() override;
  void describe(engine::Fields& f) override;

 private:
  bool warnedNoMarks_ = false;
};

#pragma once
// One named axis of the driving-axis registry (InputController): its value and the ramps that
// the latest press and release on that name started.

#include "engine/routines/Routine.h"

struct AxisValue {
  /// What the vehicle reads for the axis; 0 when the entry is made.
  float value = 0;
  /// The rise routine of the most recent press on this name.
  engine::RoutineHandle coStart;
  /// The fall routine of the most recent release on this name.
  engine::RoutineHandle coEnd;
};

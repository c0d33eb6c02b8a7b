#pragma once
// One car of a train: the car's object and the index of the track point it is driving to.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"

struct TrainPart {
  engine::Ref<engine::Object> Part;
  int CurruntPoint = 0;

  void describe(engine::Fields& f) {
    f("Part", Part);
    f("CurruntPoint", CurruntPoint);
  }
};

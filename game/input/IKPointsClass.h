#pragma once
// The points the driver figure's hands and feet are pinned to: usually grips on the cab's
// steering-wheel model (so the hands turn with it) and the pedals. Any of them may be missing.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"

struct IKPointsClass {
  engine::Ref<engine::Object> rightHand;
  engine::Ref<engine::Object> leftHand;
  engine::Ref<engine::Object> rightFoot;
  engine::Ref<engine::Object> leftFoot;

  void describe(engine::Fields& f) {
    f("rightHand", rightHand);
    f("leftHand", leftHand);
    f("rightFoot", rightFoot);
    f("leftFoot", leftFoot);
  }
};

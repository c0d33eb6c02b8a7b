#pragma once
// The follow camera's views of one drivable vehicle, set per vehicle on its template.

#include "engine/core/Component.h"
#include "engine/reflect/Fields.h"
#include "game/vehicles/CamConfig.h"

#include <vector>

class CameraViews : public engine::Component {
 public:
  std::vector<CamConfig> CamViews;

  void describe(engine::Fields& f) override { f("CamViews", CamViews); }
};

#pragma once
// The HUD's grain-tank gauge, on the storage button: each frame its fill shows the driven
// machine's grain tank (a HarvesterController on the driven vehicle) as a share of its capacity
// and its label the amount over the capacity, "240/500". The gameplay controller shows the
// button only while the driven machine offers its storage display, so on a vehicle without a
// tank the gauge is not seen; it then reads empty.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class TankGauge : public engine::Component {
 public:
  // Settings.
  /// Filled to the tank's share of its capacity.
  engine::Ref<engine::Image> fill;
  /// Shows the amount and the capacity.
  engine::Ref<engine::Text> amount;

  void onLateUpdate() override;
  void describe(engine::Fields& f) override;
};

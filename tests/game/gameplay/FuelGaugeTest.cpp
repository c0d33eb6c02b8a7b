// The HUD's fuel gauge and refuelling at a gas station: the gauge follows the driven tractor's
// tank, the refuel button shows while the tractor stands in a station's zone, and pressing it
// fills the tank, an empty one included.

#include "game/gameplay/FuelGauge.h"

#include "game/gameplay/GameplayFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/cargo/TriggerDetector.h"
#include "game/gameplay/SceneButton.h"
#include "game/input/FuelSystem.h"
#include "game/input/InputComponents.h"
#include "game/machines/MachinesComponents.h"

namespace gameplaytest {
namespace {

class FuelHud : public GameplayTest {
 protected:
  FuelHud() {
    registerInputComponents(library.components());
    registerMachinesComponents(library.components());
    // A tank of 80 burning 4 a second, and a body box; a hook trigger sticks out behind.
    assets.write("templates/Tractor.json", R"({"name": "Tractor", "tag": "Vehicle",
      "components": [{"type": "RigidBody"}, {"type": "BoxCollider", "fields": {"size": {"x": 2, "y": 2, "z": 4}}},
                     {"type": "TestVehicle"}, {"type": "TractorController"},
                     {"type": "FuelSystem", "fields": {"startFuel": 80, "fuelConsumptionRate": 4}}],
      "children": [{"name": "Huk", "transform": {"position": {"x": 0, "y": 0, "z": -4}},
                    "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]}]})");
    engine::Object& bar = world.createObject("FuelBar");
    gauge = &bar.addComponent<FuelGauge>();
    gauge->fill = &world.createObject("Fill", &bar.transform()).addComponent<engine::Image>();
    engine::Object& button = world.createObject("Refuel");
    button.setActive(false);
    button.addComponent<engine::Button>();
    button.addComponent<SceneButton>().onClick = {{gauge, "BuyFuel", ""}};
    gauge->refuelButton = &button;

    // A station 20 ahead: a 6 x 4 x 6 zone relaying to the gauge.
    engine::Object& zone = world.createObject("Zone");
    zone.transform().setPosition({0, 0, 20});
    auto& box = zone.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {6, 4, 6};
    auto& relay = zone.addComponent<TriggerDetector>();
    relay.Enter = {{gauge, "StationEnter", ""}};
    relay.Exit = {{gauge, "StationExit", ""}};
  }

  FuelSystem& tank() { return *player().getComponent<FuelSystem>(); }
  float shown() const { return gauge->fill->fillAmount; }
  bool refuelShown() const { return gauge->refuelButton->activeSelf(); }
  void moveTo(float z) {
    player().transform().setPosition({0, 0, z});
    frame();
  }

  FuelGauge* gauge = nullptr;
};

TEST_F(FuelHud, TheGaugeShowsTheDrivenTanksShareOfItsSize) {
  begin({levelOf({checkpoint({0, 0, 60}, true)})});
  EXPECT_FLOAT_EQ(shown(), 0.8f);
  player().throttleInput(1);
  frame();
  EXPECT_FLOAT_EQ(shown(), 0.79f);
  seconds(25);
  EXPECT_TRUE(tank().IsFuelEnded);
  EXPECT_LT(tank().startFuel, 0) << "burning on below empty";
  EXPECT_EQ(shown(), 0) << "and the gauge stays at empty";
}

TEST_F(FuelHud, AtAStationTheRefuelButtonShowsAndFillsTheTank) {
  begin({levelOf({checkpoint({0, 0, 60}, true)})});
  player().throttleInput(1);
  seconds(25);
  ASSERT_TRUE(player().isFuelEnded());
  EXPECT_FALSE(refuelShown());

  moveTo(14);
  EXPECT_FALSE(refuelShown()) << "only the hook's trigger reaches into the station";
  moveTo(18);
  ASSERT_TRUE(refuelShown());
  gauge->refuelButton->getComponent<engine::Button>()->click();
  EXPECT_FALSE(tank().IsFuelEnded);
  EXPECT_FALSE(player().isFuelEnded());
  EXPECT_FLOAT_EQ(tank().startFuel, 100);
  player().throttleInput(0);
  frame();
  EXPECT_FLOAT_EQ(shown(), 1);

  moveTo(40);
  EXPECT_FALSE(refuelShown());
}

}  // namespace
}  // namespace gameplaytest

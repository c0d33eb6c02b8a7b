// The scene's wiring: buttons and contact relays reaching the controller's operations by name.

#include "game/gameplay/GameplayFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/cargo/TriggerDetector.h"
#include "game/gameplay/SceneButton.h"

namespace gameplaytest {
namespace {

using Wiring = GameplayTest;

// The closing time scale shows the order: it must be the 0.5 of the second entry, whatever
// OnClickOK did to it before.
TEST_F(Wiring, AButtonRunsItsCallsInOrderWithTheirArguments) {
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  engine::Object& o = world.createObject("Button");
  o.addComponent<engine::Button>();
  auto& wired = o.addComponent<SceneButton>();
  // Each entry holds a target, an operation's name and its argument as text. An empty text goes
  // with an operation that takes none, and "0.5" has to arrive as a number.
  wired.onClick = {{gm, "OnClickOK", ""}, {gm, "TimeScale", "0.5"}};
  // The frame lets the new components start before the click.
  frame();
  o.getComponent<engine::Button>()->click();
  EXPECT_TRUE(gm->timerRunning());
  EXPECT_TRUE(active(gm->GamePlayPanel));
  EXPECT_EQ(timeScale(), 0.5f) << "the second call ran after the first";
}

// Three entries are bad in different ways: a name with the wrong letter case, an argument that is
// no number and a null target. The good one stands last, so a list that stopped at a bad entry
// would leave the pause panel hidden.
TEST_F(Wiring, BadCallsAreReportedAndTheRestStillRun) {
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  // Capturing starts before the frame, because the unknown name is already reported when the
  // component starts and not at the click.
  engine::LogCapture log;
  engine::Object& o = world.createObject("Button");
  o.addComponent<engine::Button>();
  auto& wired = o.addComponent<SceneButton>();
  wired.onClick = {{gm, "OnClickOk", ""},
                   {gm, "TimeScale", "fast"},
                   {nullptr, "showPause", ""},
                   {gm, "ShowPausePanel", ""}};
  frame();
  EXPECT_TRUE(log.contains("has no operation 'OnClickOk'", engine::LogLevel::Error)) << "checked at start";
  o.getComponent<engine::Button>()->click();
  EXPECT_TRUE(log.contains("taking argument 'fast'", engine::LogLevel::Error));
  EXPECT_TRUE(active(gm->PausePanel)) << "the good call still ran";
}

TEST_F(Wiring, AWaterRelayFailsTheLevelForAVehicleAndKeepsItsBodyInPlace) {
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  engine::Object& water = world.createObject("Water");
  // The body goes on before the relay. No frame runs before the two checks below, so gravity must
  // be off and the body frozen as soon as the relay has been added.
  auto& body = water.addComponent<engine::RigidBody>();
  auto& relay = water.addComponent<TriggerDetector>();
  EXPECT_FALSE(body.useGravity);
  EXPECT_EQ(body.constraints, engine::Freeze::All);
  relay.Enter = {{gm, "WaterTriggerEnter", ""}};

  engine::Object& crate = world.createObject("Crate");
  // The callbacks are called directly, without the physics. The crate is no vehicle, so neither
  // its enter nor its stay may fail the level.
  relay.onTriggerEnter(crate.addComponent<engine::BoxCollider>());
  relay.onTriggerStay(*crate.getComponent<engine::BoxCollider>());
  EXPECT_FALSE(active(gm->levelFailedPanel));
  relay.onTriggerEnter(player().object().addComponent<engine::BoxCollider>());
  EXPECT_TRUE(active(gm->levelFailedPanel));
}

TEST_F(Wiring, AVehicleFallingIntoRealWaterFailsTheLevel) {
  // The same through the physics: the tractor, tagged Vehicle, falls into a water trigger.
  physics.setGravity({0, -9.81f, 0});
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  player().object().addComponent<engine::BoxCollider>().size = {2, 1, 3};
  engine::Object& water = world.createObject("Water");
  water.transform().setPosition({0, -4, 0});
  auto& volume = water.addComponent<engine::BoxCollider>();
  // Two metres high and centred at y = -4, the volume spans -5 to -3. The tractor's box is 1 m
  // high, so its bottom starts half a metre below its origin.
  volume.size = {20, 2, 20};
  volume.isTrigger = true;
  water.addComponent<TriggerDetector>().Enter = {{gm, "WaterTriggerEnter", ""}};
  // It has fallen for a quarter second already (the first frame); 1.2 m after half a second,
  // the water's surface is 2.5 m below the tractor's bottom.
  seconds(0.25);
  EXPECT_FALSE(active(gm->levelFailedPanel));
  // Falling 2.5 m takes about 0.71 s and this second ends 1.5 s into the fall, so the contact
  // comes well inside it.
  seconds(1);
  EXPECT_TRUE(active(gm->levelFailedPanel));
}

TEST_F(Wiring, TheMarkerTemplateReportsARealTrailerArrival) {
  // A trailer with a body driven into the marker's trigger: the physics' enter and stays reach
  // the controller through the marker's relay.
  assets.write("templates/Marker.json",
               R"({"name": "Marker", "components": [{"type": "FinishPoint"}, {"type": "BoxCollider"}]})");
  // Forgetting the loaded templates before the level begins makes the marker come from the JSON
  // just written, with its box collider.
  library.forgetTemplates();
  // Both checkpoints lie at the same spot, so the marker is at z = 30 whichever of them is
  // current.
  begin({levelOf({checkpoint({0, 0, 30}, true, true, kTrailer), checkpoint({0, 0, 30}, true)})});
  gm->finishPoint->getComponent<engine::BoxCollider>()->isTrigger = true;
  gm->finishPoint->getComponent<engine::BoxCollider>()->size = {6, 4, 6};
  engine::Object& trailer = gm->kipper->object();
  trailer.transform().setPosition({0, 0, 10});
  trailer.addComponent<engine::BoxCollider>().size = {2, 1, 3};
  auto& body = trailer.addComponent<engine::RigidBody>();
  // A kinematic body goes only where movePosition sends it, so gravity and contacts cannot push it
  // off its line to the marker.
  body.isKinematic = true;
  gm->OnAttachment();
  ASSERT_EQ(gm->incr, 2);

  // The trailer starts at z = 10 and moves 1 m a frame. Its front is 1.5 m ahead of its centre and
  // the trigger begins at z = 27, so they overlap from the 16th move. The limit of 20 ends the
  // loop at the marker's centre if the level never completes.
  for (int i = 0; i < 20 && !gm->isLevelComplete; ++i) {
    body.movePosition(trailer.transform().position() + glm::vec3(0, 0, 1));
    frame();
  }
  EXPECT_TRUE(gm->isLevelComplete) << "the trailer reached the last marker";
}

}  // namespace
}  // namespace gameplaytest

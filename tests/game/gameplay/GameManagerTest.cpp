/*
 * Drives a level controller through scripted play and checks what the player would see and keep:
 * panels, texts, cash, unlocked levels, adverts and loaded scenes. A typical test builds a small
 * level table, hands it to begin(), which stores the current level and runs one frame, then calls
 * the controller's button and event methods directly or lets game time pass. Settings, the world
 * clock and the advert fake outlive a rebuilt scene, so looped cases reset what they depend on and
 * compare advert counts as differences. References set on the controller before begin() are in
 * place when the level starts. The suite names are aliases of one fixture class, so the suites
 * share its setup but report separately.
 */
#include "game/gameplay/GameManager.h"

#include "game/gameplay/GameplayFixture.h"

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "game/menu/AudioController.h"
#include "game/navigation/Arrow.h"
#include "game/navigation/DirectionalArrow.h"

#include <functional>
#include <limits>

namespace gameplaytest {
namespace {

using Completion = GameplayTest;

// The stored level is first limited to the table, and the level actually played decides the rest.
// It pays 100 times its number: stored 9 in a table of 4 plays level 4 and pays 400. The unlock
// moves up by one when the level played equals it and a next level exists, so level 3 at unlock 3
// gives 4, while level 2 at unlock 1 leaves 1.
TEST_F(Completion, PaysTheLevelPlayedAndUnlocksTheNextOnlyFromTheHighestLevel) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    int levels;
    int level, unlockBefore, cashBefore;
    int reward, cashAfter, unlockAfter;
  };
  // With a 32-bit int, 21474837 is the smallest level whose hundredfold exceeds the maximum of
  // 2147483647, so the limit to 20 must come before the multiplication. In the last row a reward
  // of 200 is added to a balance only 50 below the maximum, and the sum must stop there instead of
  // wrapping to a negative number.
  const Case cases[] = {
      {"level 3 at the unlock front", 20, 3, 3, 0, 300, 300, 4},
      {"level 3 again, already unlocked past it", 20, 3, 4, 300, 300, 600, 4},
      {"the last level keeps the unlock at 20", 20, 20, 20, 0, 2000, 2000, 20},
      {"a stored level past the last plays and pays the last", 20, 25, 25, 0, 2000, 2000, 25},
      {"a short table: stored 9 plays and pays level 4", 4, 9, 9, 0, 400, 400, 9},
      {"a short table never unlocks past its last level", 4, 4, 4, 0, 400, 400, 4},
      {"a stored level that would overflow the reward", 20, 21474837, 20, 0, 2000, 2000, 20},
      {"cash near the limit stops at it", 20, 2, 1, kMax - 50, 200, kMax, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoredKeys::UnlockLevel().set(settings, c.unlockBefore);
    StoredKeys::TotalCash().set(settings, c.cashBefore);
    // Every level of this table has no checkpoints, so it completes as soon as it starts.
    buildScene();
    // buildScene() leaves the world's time scale alone, and the complete panel of the previous
    // case has stopped it. The wait below counts game time, so the clock must run again first.
    world.time().setTimeScale(1);
    begin(std::vector<LevelProperty>(static_cast<std::size_t>(c.levels), levelOf({})), c.level);
    EXPECT_TRUE(gm->isLevelComplete);
    // The reward is paid when the complete panel appears, two seconds after completion, so cash,
    // unlock and panel text are read after this wait.
    seconds(2);
    EXPECT_TRUE(active(gm->levelCompletePanel));
    EXPECT_EQ(textOf(gm->levelCompletePanel), "金币:   " + std::to_string(c.reward));
    EXPECT_EQ(cash(), c.cashAfter);
    EXPECT_EQ(unlocked(), c.unlockAfter);
    EXPECT_EQ(gm->TotalCash->text, std::to_string(c.cashAfter)) << "the HUD shows the new cash";
  }
}

// Completion has two stages: the level is marked complete at once, with the orbiting camera and
// the sound, while the panel, the payment, the unlock and the stop of time follow together two
// seconds later.
TEST_F(Completion, CelebratesForTwoSecondsOfPlayBeforeTheCompletePanelStopsTheGame) {
  // Level 1 is made the unlock front, and the table below has a second level, so the completion
  // has something to unlock.
  StoredKeys::UnlockLevel().set(settings, 1);
  begin({levelOf({}), levelOf({})});
  ASSERT_TRUE(gm->isLevelComplete) << "no checkpoints: complete at start";
  EXPECT_TRUE(gm->vehicleCamera->isRotate) << "the camera orbits";
  ASSERT_TRUE(AudioController::Instance);
  EXPECT_TRUE(AudioController::Instance->celebaration->isPlaying());

  // Seven frames after the one that completed the level, nothing is paid yet; the eighth, at
  // exactly two seconds, brings the panel and the payment.
  seconds(1.75);
  EXPECT_FALSE(active(gm->levelCompletePanel));
  EXPECT_EQ(cash(), 0);
  EXPECT_EQ(timeScale(), 1) << "the game goes on during the celebration";
  seconds(0.25);
  EXPECT_TRUE(active(gm->levelCompletePanel));
  EXPECT_FALSE(active(gm->GamePlayPanel));
  EXPECT_TRUE(active(gm->BackGroundPanel));
  EXPECT_EQ(cash(), 100);
  EXPECT_EQ(unlocked(), 2);
  EXPECT_EQ(timeScale(), gm->ZeroTime);
}

// Payment happens once per level run, however often completion is triggered; the advert request is
// not covered by that guard.
TEST_F(Completion, ASecondCompletionWhileThePanelShowsPaysNothing) {
  begin({levelOf({})});
  seconds(2);
  ASSERT_EQ(cash(), 100);
  const int adsBefore = ads->interstitialCount();
  // Both entry points are tried, the one that starts the celebration and the one that shows the
  // panel, which accounts for the two extra adverts.
  gm->CompleteLevel();
  gm->showlevelComplete();
  // The panel has stopped time. It is started again and run for longer than the two-second delay,
  // so a second delayed payment would have had time to arrive.
  world.time().setTimeScale(1);
  seconds(3);
  EXPECT_EQ(cash(), 100);
  EXPECT_EQ(ads->interstitialCount(), adsBefore + 2) << "each completion still asks for its advert";
}

// From OK, the level completes at 1 s, its 2 s timer ends at 2 s in the middle of the celebration,
// and the complete panel comes at 3 s. The failure at 2 s must be swallowed, or the player would
// see a finished level fail.
TEST_F(Completion, TheTimerRunningOutDuringTheCelebrationShowsNoFailure) {
  begin({levelOf({checkpoint({0, 0, 10}, true, true)}, 2)});
  gm->OnClickOK();
  seconds(1);
  // The only checkpoint is a pick-up, so hitching passes it and completes the level.
  gm->OnAttachment();
  ASSERT_TRUE(gm->isLevelComplete);
  seconds(1);
  EXPECT_FALSE(gm->timerRunning()) << "the timer has run out";
  EXPECT_FALSE(active(gm->levelFailedPanel));
  seconds(1);
  EXPECT_TRUE(active(gm->levelCompletePanel));
  EXPECT_FALSE(active(gm->levelFailedPanel));
}

// The delayed payment belongs to the controller. Leaving for the menu during the celebration
// destroys that controller, and the wait of three seconds outlasts the two-second delay to show
// that nothing is paid afterwards.
TEST_F(Completion, TheDelayedCompletionIsDroppedWithItsScene) {
  begin({levelOf({})});
  gm->OnClickHome();
  frame();
  ASSERT_FALSE(GameManager::instance);
  seconds(3);
  EXPECT_EQ(cash(), 0);
}

using Timer = GameplayTest;

// The display is one second behind the full time: 120 s shows 01 : 59 as soon as OK is pressed,
// and 00 : 00 stays up for the whole last second. The failure comes when that second is over, not
// when the zero first appears.
TEST_F(Timer, ShowsTheTimeLeftAtOnceAndFailsWhenItRunsOut) {
  begin({levelOf({checkpoint({0, 0, 50}, true)}, 120)});
  // A marker text the timer would never write, so a single tick behind the description panel would
  // show.
  gm->TimerText->text = "--";
  seconds(10);
  EXPECT_EQ(gm->TimerText->text, "--") << "no timer behind the description panel";

  gm->OnClickOK();
  EXPECT_EQ(gm->TimerText->text, "01 : 59");
  EXPECT_TRUE(active(gm->GamePlayPanel));
  seconds(1);
  EXPECT_EQ(gm->TimerText->text, "01 : 58");
  seconds(58);
  EXPECT_EQ(gm->TimerText->text, "01 : 00");
  seconds(1);
  EXPECT_EQ(gm->TimerText->text, "00 : 59");
  // The waits since OK now add up to 1 + 58 + 1 + 59 = 119 s.
  seconds(59);
  EXPECT_EQ(gm->TimerText->text, "00 : 00") << "the last second";
  frame(3);
  EXPECT_FALSE(active(gm->levelFailedPanel)) << "119.75 s after OK";
  frame();
  EXPECT_TRUE(active(gm->levelFailedPanel)) << "120 s after OK";
  EXPECT_EQ(timeScale(), gm->ZeroTime);
}

// The countdown follows game time and exists once per run, so neither a pause nor a second OK may
// change when a 10 s level ends.
TEST_F(Timer, StandsStillWhilePausedAndRunsOnceAPerRun) {
  begin({levelOf({checkpoint({0, 0, 50}, true)}, 10)});
  gm->OnClickOK();
  seconds(4);
  EXPECT_EQ(gm->TimerText->text, "00 : 05");
  gm->OnClickPause();
  EXPECT_EQ(timeScale(), 0);
  // A hundred frames would be 25 s of play, more than the whole level, if the pause let time
  // through.
  frame(100);
  EXPECT_EQ(gm->TimerText->text, "00 : 05");
  gm->OnClickResume();

  // Showing the description again and pressing OK keeps the countdown that runs.
  gm->ShowLevelDescription();
  gm->OnClickOK();
  EXPECT_EQ(gm->TimerText->text, "00 : 05");
  // Four seconds were played before the pause, so this makes nine, and the next second reaches the
  // limit of ten. A countdown restarted by the second OK would still have four seconds left at
  // that point.
  seconds(5);
  EXPECT_FALSE(active(gm->levelFailedPanel));
  seconds(1);
  EXPECT_TRUE(active(gm->levelFailedPanel));
}

using Panels = GameplayTest;

// The back key acts according to the panel that is showing: description to play, play to pause,
// pause back to play, and nothing on the failed panel. Leaving the description this way differs
// from OK, which also starts the timer.
TEST_F(Panels, EscapeWalksBetweenGameplayPauseAndTheDescription) {
  begin({levelOf({checkpoint({0, 0, 50}, true)}, 30)});
  EXPECT_TRUE(active(gm->levelDescriptionPanel));
  EXPECT_FALSE(active(gm->GamePlayPanel));
  EXPECT_FALSE(active(gm->BackGroundPanel));

  // Press and release each get their own frame, so every call is a complete key press and the next
  // one is not taken for a key still held.
  auto escape = [&] {
    input.inject({engine::InputEvent::Type::KeyDown, engine::Key::Escape});
    frame();
    input.inject({engine::InputEvent::Type::KeyUp, engine::Key::Escape});
    frame();
  };
  escape();
  EXPECT_TRUE(active(gm->GamePlayPanel)) << "the back key leaves the description for play";
  EXPECT_FALSE(gm->timerRunning()) << "but does not start the level timer";
  EXPECT_EQ(timeScale(), 1);

  escape();
  EXPECT_TRUE(active(gm->PausePanel));
  EXPECT_TRUE(active(gm->BackGroundPanel));
  EXPECT_EQ(timeScale(), 0);
  escape();
  EXPECT_TRUE(active(gm->GamePlayPanel));
  EXPECT_FALSE(active(gm->PausePanel));
  EXPECT_EQ(timeScale(), 1);

  gm->showLevelFailed();
  escape();
  EXPECT_TRUE(active(gm->levelFailedPanel)) << "the back key does nothing on the failed panel";
}

// A button asks for its advert and writes the level-selection flag within the call; the scene
// changes in the following frame. Next and Home both lead to the menu, and the flag is what tells
// them apart.
TEST_F(Panels, ButtonsLoadTheirScenesAfterTheirAdvert) {
  struct Case {
    std::function<void(GameManager&)> press;
    const char* scene;
    int levelSelection;
  };
  const Case cases[] = {{[](GameManager& g) { g.OnClickHome(); }, "Menu", 0},
                        {[](GameManager& g) { g.OnClickNext(); }, "Menu", 1},
                        {[](GameManager& g) { g.OnClickRestart(); }, "Gameplay", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Next stores a level-selection flag of 1, which would otherwise still be there when the
    // Restart case expects 0.
    settings.deleteAll();
    // The scene load of the previous case destroyed its controller, so gm has to point to a new
    // one before it is used again.
    buildScene();
    world.time().setTimeScale(1);
    begin({levelOf({checkpoint({0, 0, 50}, true)})});
    const int adsBefore = ads->interstitialCount();
    c.press(*gm);
    EXPECT_EQ(ads->interstitialCount(), adsBefore + 1);
    EXPECT_EQ(StoredKeys::isLevelSelection().get(settings), c.levelSelection);
    frame();
    EXPECT_EQ(world.activeScene().name(), c.scene);
    EXPECT_FALSE(GameManager::instance) << "the controller went with its scene";
  }
}

using Checkpoints = GameplayTest;

// Starting a level places the vehicle, the marker, the camera and both arrows from one table
// entry. The stored level counts from 1 and the controller's own from 0, so stored 2 plays index
// 1, and the plain first entry shows that the right one was taken.
TEST_F(Checkpoints, TheLevelStartsTheVehicleAtItsPoseAndTheMarkerAtTheFirstCheckpoint) {
  LevelProperty level = levelOf({checkpoint({5, 0, 20}, true), checkpoint({-5, 0, 40}, false)});
  level.startPostion->transform().setPosition({3, 1, -2});
  level.startPostion->transform().setEulerAngles({0, 90, 0});
  level.LevelDiscription = "Bring the trailer to the barn";
  begin({levelOf({}), level}, 2);

  EXPECT_EQ(gm->level, 1);
  EXPECT_EQ(gm->levelTime, 120);
  EXPECT_EQ(textOf(gm->levelDescriptionPanel), "Bring the trailer to the barn");
  EXPECT_EQ(barText->text, "Bring the trailer to the barn");
  ASSERT_TRUE(gm->ActivePlayer);
  engine::Transform& vehicle = player().object().transform();
  EXPECT_NEAR(glm::distance(vehicle.position(), glm::vec3(3, 1, -2)), 0, 1e-4);
  EXPECT_NEAR(vehicle.eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(gm->vehicleCamera->target.get(), &player().object());
  EXPECT_EQ(gm->vehicleCamera->_viewCounter, 1) << "a vehicle with two views starts on the second";

  ASSERT_TRUE(gm->finishPoint);
  EXPECT_EQ(gm->finishPoint->transform().parent(), &gm->transform());
  EXPECT_NEAR(glm::distance(gm->finishPoint->transform().position(), glm::vec3(5, 0, 20)), 0, 1e-4);
  EXPECT_TRUE(gm->finishPoint->activeSelf());
  // incr is the number of checkpoints handed out so far, so the current one has index incr - 1.
  EXPECT_EQ(gm->incr, 1);
  EXPECT_FALSE(gm->isFinshPoint);
  EXPECT_EQ(player().object().getComponentInChildren<Arrow>()->target.get(), gm->finishPoint.get());
  ASSERT_TRUE(DirectionalArrow::instance);
  EXPECT_EQ(DirectionalArrow::instance->target.get(), gm->finishPoint.get());

  gm->NextCheckPoint();
  EXPECT_NEAR(glm::distance(gm->finishPoint->transform().position(), glm::vec3(-5, 0, 40)), 0, 1e-4);
  EXPECT_FALSE(gm->finishPoint->activeSelf()) << "an inactive marker";
  // The marker is switched off at this point, so the search has to include inactive objects to
  // find it.
  EXPECT_EQ(world.findAll<FinishPoint>(true).size(), 1u) << "one marker, moved";
}

// Entering the marker only starts an arrival; the next frame confirms it if the trailer has not
// left. The trigger callbacks are called by hand, which fixes their order relative to the frames.
TEST_F(Checkpoints, TheTrailerInTheMarkerPassesItOneFrameLaterIfStillInside) {
  // The first checkpoint brings the trailer at the start; the marker waits at the second.
  begin({levelOf({checkpoint({0, 0, 5}, false, false, kTrailer), checkpoint({0, 0, 30}, true),
                  checkpoint({0, 0, 60}, true)})});
  // Moves on from the first checkpoint directly, since only the trailer it brought is needed here;
  // it stays in kipper at the second.
  gm->NextCheckPoint();
  ASSERT_EQ(gm->incr, 2);
  ASSERT_TRUE(gm->kipper);
  engine::Collider& trailer = partOf(gm->kipper->object());
  engine::Collider& tractor = partOf(player().object());

  marker().onTriggerEnter(tractor);
  marker().onTriggerStay(tractor);
  frame(4);
  EXPECT_EQ(gm->incr, 2) << "a tractor alone does nothing";

  marker().onTriggerEnter(trailer);
  marker().onTriggerExit(trailer);
  frame();
  EXPECT_EQ(gm->incr, 2) << "gone again before the confirmation";

  marker().onTriggerEnter(trailer);
  marker().onTriggerStay(trailer);
  // The tractor pulling it stands in the marker too; its stay must not cancel the arrival.
  marker().onTriggerStay(tractor);
  EXPECT_EQ(gm->incr, 2) << "not in the frame of the arrival";
  frame();
  EXPECT_EQ(gm->incr, 3);
  EXPECT_FALSE(gm->isFinshPoint);
}

// A pick-up checkpoint and a driving checkpoint are passed by different events, and each ignores
// the other's: the marker does not advance a pick-up, and hitching does not advance a driving
// checkpoint.
TEST_F(Checkpoints, APickUpIsPassedByHitchingAndNotByTheMarker) {
  begin({levelOf({checkpoint({0, 0, 5}, true, true, kTrailer), checkpoint({0, 0, 30}, true)})});
  ASSERT_TRUE(gm->kipper);
  engine::Collider& trailer = partOf(gm->kipper->object());
  marker().onTriggerEnter(trailer);
  frame(4);
  EXPECT_EQ(gm->incr, 1) << "driving the trailer into a pick-up marker does nothing";

  gm->OnAttachment();
  EXPECT_EQ(gm->incr, 2);
  // Passing a pick-up clears isPick in the controller's own level table, so the entry no longer
  // reads as it was set up.
  EXPECT_FALSE(gm->levelProperties[0].CheckPoints[0].isPick) << "the table's own checkpoint is passed";
  gm->OnAttachment();
  EXPECT_EQ(gm->incr, 2) << "hitching at a driving checkpoint does nothing";
}

// begin() is left out on purpose: the table is filled but the first frame has not run, so incr is
// 0 and there is no current checkpoint to look up.
TEST_F(Checkpoints, HitchingBeforeAnyCheckpointDoesNothing) {
  gm->levelProperties = {levelOf({checkpoint({0, 0, 5}, true, true)})};
  gm->OnAttachment();
  EXPECT_EQ(gm->incr, 0);
  EXPECT_FALSE(gm->isLevelComplete);
}

// The last argument of levelOf is the number of pieces that may be lost. With 2, the count has to
// exceed it, so the third loss fails the level. The trailer reports its losses to the controller,
// which keeps the count in matCounter.
TEST_F(Checkpoints, TheCheckpointsTrailerCountsLostPiecesAndFailsPastTheAllowance) {
  begin({levelOf({checkpoint({4, 0, 5}, true, true, kTrailer), checkpoint({0, 0, 30}, true)}, 120, 2)});
  ASSERT_TRUE(gm->extraVehile);
  EXPECT_NEAR(glm::distance(gm->extraVehile->transform().position(), glm::vec3(4, 0, 5)), 0, 1e-4);
  ASSERT_EQ(gm->kipper.get(), gm->extraVehile->getComponent<kr_Kipper>());
  gm->kipper->MaterialTriggerEvent();
  gm->kipper->MaterialTriggerEvent();
  EXPECT_FALSE(active(gm->levelFailedPanel)) << "two pieces are allowed";
  gm->kipper->MaterialTriggerEvent();
  EXPECT_TRUE(active(gm->levelFailedPanel)) << "the third fails the level";
  EXPECT_EQ(gm->matCounter, 3);
}

// extraVehile follows the latest checkpoint, but kipper changes only when the new vehicle carries
// a kr_Kipper. The second tractor has none, so the first trailer remains the one the controller
// works with.
TEST_F(Checkpoints, ACheckpointWithoutTrailerKeepsTheTrailerOfBefore) {
  begin({levelOf({checkpoint({0, 0, 5}, true, true, kTrailer), checkpoint({0, 0, 30}, true, true, kExtraTractor),
                  checkpoint({0, 0, 60}, true)})});
  kr_Kipper* first = gm->kipper.get();
  ASSERT_TRUE(first);
  gm->OnAttachment();
  EXPECT_EQ(gm->kipper.get(), first);
  EXPECT_EQ(gm->extraVehile->name(), "Tractor") << "the extra vehicle of the checkpoint";
}

// The fixture has three vehicles, so indexes 7 and 9 match none of them. The level still starts
// and hands out its first checkpoint, only without a player vehicle or an extra one.
TEST_F(Checkpoints, BadIndexesAreReportedAndSkipped) {
  LevelProperty level = levelOf({checkpoint({0, 0, 5}, true, false, 9)});
  level.Player = 7;
  begin({level}, 5);
  EXPECT_EQ(gm->level, 0) << "a stored level past the table plays the nearest one";
  EXPECT_FALSE(gm->ActivePlayer);
  EXPECT_FALSE(gm->extraVehile);
  EXPECT_EQ(gm->incr, 1);
}

using Preparation = GameplayTest;

// The level number selects which of the trailer's loads is shown. The template hides all of them
// and flattens the heap to a height of 0.2, so an active heap with a height of 1, or active
// pieces, can only come from the preparation.
TEST_F(Preparation, TrailerLevelsStartWithTheirLoadFull) {
  struct Case {
    int level;  // stored, 1-based
    kr_Kipper::typesEnum kind;
    int index;
  };
  for (const Case& c : {Case{2, kr_Kipper::typesEnum::Scale, 0}, Case{3, kr_Kipper::typesEnum::Count, 4},
                        Case{8, kr_Kipper::typesEnum::Count, 0}, Case{19, kr_Kipper::typesEnum::Count, 2}}) {
    SCOPED_TRACE(c.level);
    buildScene();
    // Twenty equal levels, so stored level 19 exists and the level number is the one thing that
    // differs between the cases.
    std::vector<LevelProperty> table(20, levelOf({checkpoint({0, 0, 5}, true, true, kTrailer)}));
    begin(table, c.level);
    ASSERT_TRUE(gm->kipper);
    kr_Kipper& trailer = *gm->kipper;
    EXPECT_EQ(trailer.materialTypes, c.kind);
    EXPECT_EQ(trailer.matIndex, c.index);
    if (c.kind == kr_Kipper::typesEnum::Scale) {
      engine::Object& heap = *trailer.scaleMaterials[0].parentTransfom;
      EXPECT_TRUE(heap.activeSelf());
      EXPECT_EQ(heap.transform().localScale().y, 1);
    } else {
      const auto& load = trailer.countMaterials[static_cast<std::size_t>(c.index)];
      EXPECT_TRUE(load.parentTransfom->activeSelf());
      // The size is checked first because the loop below would pass on an empty list.
      ASSERT_EQ(load.carryObjects.size(), 2u);
      for (const auto& piece : load.carryObjects) EXPECT_TRUE(piece->activeSelf());
      EXPECT_EQ(load.value, 1);
    }
    EXPECT_FALSE(trailer.IsEmpty) << "a load shown full is not empty";
  }
}

// No checkpoint here brings a vehicle, so kipper stays null, and the calls have to cope with that
// as well as with numbers outside the levels, such as 20 and -1.
TEST_F(Preparation, ATrailerLevelWithoutTrailerAndLevelsBeyondTheTableDoNothing) {
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  EXPECT_NO_FATAL_FAILURE(gm->ExtraFunctions(1));
  EXPECT_NO_FATAL_FAILURE(gm->ExtraFunctions(20));
  EXPECT_NO_FATAL_FAILURE(gm->ExtraFunctions(-1));
  EXPECT_FALSE(gm->kipper);
}

using Failure = GameplayTest;

TEST_F(Failure, WaterFailsAVehicleOnlyAndNothingFailsTwiceOrAfterCompletion) {
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  engine::Object& rock = world.createObject("Rock");
  gm->WaterTriggerEnter(rock.addComponent<engine::BoxCollider>());
  EXPECT_FALSE(active(gm->levelFailedPanel)) << "only a collider tagged Vehicle drowns";

  // The collider sits on the player's own object, which the tractor template tags Vehicle; the
  // rock has no such tag.
  engine::Collider& tractor = player().object().addComponent<engine::BoxCollider>();
  int adsBefore = ads->interstitialCount();
  gm->WaterTriggerEnter(tractor);
  EXPECT_TRUE(active(gm->levelFailedPanel));
  EXPECT_FALSE(active(gm->GamePlayPanel));
  EXPECT_EQ(timeScale(), 0);
  EXPECT_EQ(ads->interstitialCount(), adsBefore + 1);

  // The panel is hidden by hand so that a further failure would be visible as the panel coming
  // back. The level allows no lost pieces, so without the completion flag a single
  // MaterialCounter() call would be enough to fail it.
  gm->levelFailedPanel->setActive(false);
  gm->isLevelComplete = true;
  adsBefore = ads->interstitialCount();
  gm->WaterTriggerEnter(tractor);
  gm->MaterialCounter();
  EXPECT_FALSE(active(gm->levelFailedPanel)) << "no failure after completion";
  EXPECT_EQ(ads->interstitialCount(), adsBefore + 2) << "but each still asks for its advert";
}

// Each cause writes its own text to the panel, and the first one stays when another failure
// follows. A direct call has no cause and leaves the text that was already there.
TEST_F(Failure, TheFailedPanelSaysWhatWentWrongAndKeepsTheFirstCause) {
  struct Case {
    const char* cause;
    std::function<void(GameManager&, engine::Collider&)> fail;
    const char* expected;
  };
  // The time case needs a running clock and comes first, because a failure stops time and the loop
  // does not start it again. It waits 11 s in a 10 s level; the spill case loses two pieces where
  // one is allowed.
  const std::vector<Case> cases = {
      {"time", [this](GameManager& g, engine::Collider&) { g.OnClickOK(); seconds(11); }, "Out of time"},
      {"water", [](GameManager& g, engine::Collider& c) { g.WaterTriggerEnter(c); }, "Into the water"},
      {"spill", [](GameManager& g, engine::Collider&) { g.MaterialCounter(); g.MaterialCounter(); }, "Load lost"},
      {"direct", [](GameManager& g, engine::Collider&) { g.showLevelFailed(); }, "Try again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    buildScene();
    begin({levelOf({checkpoint({0, 0, 50}, true)}, 10, 1)});
    // The label and the vehicle's collider are added after begin(), because the player's vehicle
    // exists only once the level has started.
    engine::Text& reason = world.createObject("Reason", &gm->levelFailedPanel->transform()).addComponent<engine::Text>();
    reason.text = "Try again";
    gm->failedReason = &reason;
    gm->timeOutText = "Out of time";
    gm->waterText = "Into the water";
    gm->spillText = "Load lost";
    engine::Collider& tractor = player().object().addComponent<engine::BoxCollider>();
    c.fail(*gm, tractor);
    EXPECT_TRUE(active(gm->levelFailedPanel));
    EXPECT_EQ(reason.text, c.expected);
    gm->WaterTriggerEnter(tractor);
    EXPECT_EQ(reason.text, c.expected) << "a second failure changes nothing";
  }
}

using Scene = GameplayTest;

// Stored values 1 and 2 set a fixed colour, and 0 and 3 leave the light as it is. Each case gets a
// new light in the scene's colour, so a colour set by the case before cannot pass for one that was
// kept.
TEST_F(Scene, DayAndNightSetTheLightAndOtherValuesKeepIt) {
  struct Case {
    int stored;
    engine::Color expected;
  };
  const engine::Color sceneColour{0.3f, 0.4f, 0.5f, 1};
  for (const Case& c : {Case{0, sceneColour}, Case{1, {1, 0.90588236f, 0.5058824f, 1}}, Case{2, {0, 0, 0, 1}},
                        Case{3, sceneColour}}) {
    SCOPED_TRACE(c.stored);
    engine::Light& light = world.createObject("Sun").addComponent<engine::Light>();
    light.colour = sceneColour;
    gm->DayAndNightSel = &light.object();
    StoredKeys::DayAndNight().set(settings, c.stored);
    gm->DayAndNight();
    EXPECT_EQ(light.colour, c.expected);
  }
}

// New objects start active. Rain and Snow must therefore switch the other effect off, and Sunny is
// shown to touch neither by both still being on.
TEST_F(Scene, WeatherSwitchesRainAndSnowAndSunnyLeavesThemAsTheSceneHasThem) {
  struct Case {
    WeatherType weather;
    bool rain, snow;
  };
  for (const Case& c : {Case{WeatherType::Rain, true, false}, Case{WeatherType::Snow, false, true},
                        Case{WeatherType::Sunny, true, true}}) {
    engine::Object& rain = world.createObject("Rain");
    engine::Object& snow = world.createObject("Snow");
    gm->Rainparticle = &rain;
    gm->Snowparticle = &snow;
    gm->WeatherSelectFn(c.weather);
    EXPECT_EQ(rain.activeSelf(), c.rain);
    EXPECT_EQ(snow.activeSelf(), c.snow);
  }
}

TEST_F(Scene, TheMenusWeatherIsAppliedAtStart) {
  // The chosen weather is a static value that survives from scene to scene, so it has to be set
  // before begin(); the fixture's constructor puts it back to Sunny for the next test.
  MenuManager::WeatherType = WeatherType::Snow;
  gm->Rainparticle = &world.createObject("Rain");
  gm->Snowparticle = &world.createObject("Snow");
  // Rain starts on and snow off, the opposite of the expected result, so both switches have to be
  // made by the start of the level.
  gm->Snowparticle->setActive(false);
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  EXPECT_FALSE(gm->Rainparticle->activeSelf());
  EXPECT_TRUE(gm->Snowparticle->activeSelf());
}

// Both requests are made before either reward is granted, so the guard has to act when the reward
// arrives, not when the button is pressed. The result is twice the original speed, not four times.
TEST_F(Scene, TwoSpeedBoostsDoubleTheVehiclesTopSpeedsOnce) {
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  vehicle::Vehicle& v = player();
  ASSERT_EQ(vehicle::Vehicle::current.get(), &v);
  const float forward = v.maxForwardSpeed, reverse = v.maxReverseSpeed;
  gm->DoubleSpeed();
  gm->DoubleSpeed();
  ASSERT_EQ(ads->rewardedRequests().size(), 2u);
  EXPECT_EQ(ads->rewardedRequests()[0].kind, 7);
  EXPECT_EQ(v.maxForwardSpeed, forward) << "nothing before the reward";
  ads->grantNext();
  ads->grantNext();
  EXPECT_EQ(v.maxForwardSpeed, 2 * forward);
  EXPECT_EQ(v.maxReverseSpeed, 2 * reverse);
  EXPECT_EQ(gm->num, 2);
}

// Fill amounts are limited to the range 0 to 1, so -1 gives 0, and both 3 and infinity give 1. The
// cash text is checked after updateCash(), since the test writes the new balance straight to the
// store.
TEST_F(Scene, TheProgressBarFillIsClampedAndTheCashDisplayFollowsTheStore) {
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  engine::Image* fill = gm->barhandle();
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill, gm->progressbar->transform().child(0)->object().getComponent<engine::Image>());
  struct Case {
    float amount, fill;
  };
  for (const Case& c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{3, 1}, Case{std::numeric_limits<float>::infinity(), 1}}) {
    gm->UpdateProgressbar(c.amount);
    EXPECT_EQ(fill->fillAmount, c.fill) << c.amount;
  }
  StoredKeys::TotalCash().set(settings, 1234);
  gm->updateCash();
  EXPECT_EQ(gm->TotalCash->text, "1234");
}

// The panel is removed before begin(), because the first frame decides between showing the
// description and going straight to play. Without this path a scene lacking the panel would have
// no OK button to start from.
TEST_F(Scene, WithoutADescriptionPanelPlayStartsAtOnce) {
  gm->levelDescriptionPanel = nullptr;
  begin({levelOf({checkpoint({0, 0, 5}, true)})});
  EXPECT_TRUE(active(gm->GamePlayPanel));
  EXPECT_FALSE(active(gm->BackGroundPanel));
  EXPECT_TRUE(gm->isGamePlay);
}

}  // namespace
}  // namespace gameplaytest

// The train on a straight track of eight points ten units apart, at 10 units a second: one
// station halt per run, just after a car passes point 4 in the direction of travel, and the end
// of the line one point before the last, where the train and its cars leave the scene.

#include "engine/core/World.h"
#include "game/world/TrainMovement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One physics step a frame, so a car's last place before the train goes can be read.
constexpr double kFrame = 0.02;

class TrainMovementTest : public ::testing::Test {
 protected:
  TrainMovementTest() {
    engine::Object& line = world.createObject("Track");
    for (int i = 0; i < 8; ++i) {
      engine::Object& p = world.createObject("P" + std::to_string(i), &line.transform());
      p.transform().setPosition({10.0f * i, 0, 0});
      track.emplace_back(&p);
    }
  }

  /// A moving train on the track with a halt of `delay` seconds and no cars yet.
  TrainMovement& makeTrain(int direction, float delay = 4) {
    TrainMovement& t = world.createObject("Train").addComponent<TrainMovement>();
    t.waypoints = track;
    t.Speed = 10;
    t.delay = delay;
    t.Direction = direction;
    t.isTrainMove = true;
    train.reset(&t);
    return t;
  }

  /// A car of the train at `x` on the track, driving to point `target`.
  engine::Object& car(float x, int target) {
    engine::Object& c = world.createObject("Car", &train->transform());
    c.transform().setPosition({x, 0, 0});
    train->TrainParts.push_back({&c, target});
    return c;
  }

  double now() const { return world.time().time(); }
  bool moving() const { return train && train->isTrainMove; }
  /// Runs frames until `done` holds, for at most a minute of game time.
  bool runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) world.frame(kFrame);
    return done();
  }
  /// Runs to the next halt and through it; returns how long it lasted.
  double throughHalt() {
    if (!runUntil([&] { return !moving(); })) return -1;
    const double from = now();
    if (!runUntil([&] { return moving(); })) return -1;
    return now() - from;
  }

  engine::World world;
  std::vector<engine::Ref<engine::Object>> track;
  engine::Ref<TrainMovement> train;
};

TEST_F(TrainMovementTest, OneCarHaltsOnceAfterPointFourAndLeavesAtTheEndOfTheLine) {
  struct Case {
    const char* what;
    int direction;
    float startX;
    int startPoint;
    float haltX;  // a step past the arrival radius around point 4
    float lastX;  // inside the arrival radius of point 6 (rising) or point 1 (falling)
  };
  for (const Case& c : {Case{"rising", 1, 0, 0, 39.4f, 59.2f}, Case{"falling", -1, 70, 7, 40.6f, 10.8f}}) {
    SCOPED_TRACE(c.what);
    makeTrain(c.direction);
    engine::Ref<engine::Object> one{car(c.startX, c.startPoint)};

    ASSERT_TRUE(runUntil([&] { return !moving(); }));
    EXPECT_TRUE(train->isStopedTrain);
    const glm::vec3 haltedAt = one->transform().position();
    EXPECT_NEAR(haltedAt.x, c.haltX, 0.3f);
    const double from = now();
    ASSERT_TRUE(runUntil([&] { return moving(); }));
    EXPECT_NEAR(now() - from, 4, kFrame + 0.01);
    EXPECT_EQ(one->transform().position(), haltedAt) << "the car stood through the halt";

    float last = 0;
    ASSERT_TRUE(runUntil([&] {
      EXPECT_TRUE(!train || train->isTrainMove) << "no second halt in the run";
      if (one) last = one->transform().position().x;
      return !train;
    }));
    EXPECT_FALSE(one) << "the car goes with the train";
    EXPECT_NEAR(last, c.lastX, 0.3f);
  }
}

TEST_F(TrainMovementTest, ASecondTrainComesHaltsOnceMore) {
  makeTrain(1);
  car(0, 0);
  EXPECT_NEAR(throughHalt(), 4, kFrame + 0.01);
  world.runFrames(10, kFrame);

  // Still driving to point 5, the station mark since point 4: the new run halts at once.
  train->TrainComes(1, 2);
  EXPECT_FALSE(train->isStopedTrain);
  world.frame(kFrame);
  EXPECT_FALSE(train->isTrainMove);
  EXPECT_TRUE(train->isStopedTrain);
  const double from = now();
  ASSERT_TRUE(runUntil([&] { return moving(); }));
  EXPECT_NEAR(now() - from, 2, kFrame + 0.01) << "for the new delay";
  EXPECT_TRUE(runUntil([&] { return !train; })) << "and runs on to the end of the line";
}

TEST_F(TrainMovementTest, TheWholeTrainHaltsAndKeepsItsSpacing) {
  makeTrain(1);
  engine::Ref<engine::Object> engineCar{car(0, 0)};
  engine::Ref<engine::Object> wagon{car(-8, 0)};
  ASSERT_TRUE(runUntil([&] { return !moving(); }));
  const glm::vec3 wagonAt = wagon->transform().position();
  world.runFrames(100, kFrame);
  EXPECT_EQ(wagon->transform().position(), wagonAt);
  ASSERT_TRUE(runUntil([&] { return moving(); }));
  world.runFrames(10, kFrame);
  // Both on the straight between points 4 and 5, one car length apart and facing along the track.
  EXPECT_NEAR(engineCar->transform().position().x - wagon->transform().position().x, 8, 0.3f);
  EXPECT_NEAR(wagon->transform().forward().x, 1, 1e-4f);
  ASSERT_TRUE(runUntil([&] { return !train; }));
  EXPECT_FALSE(engineCar);
  EXPECT_FALSE(wagon);
}

}  // namespace

// Track marks under a machine: a point every fifth physics step on the field ground below, chained
// into one strip, and none on other ground or from too high.

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/vehicles/SkidCreator.h"
#include "packages/skidmarks/SkidMarks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// Ground whose top is y = 0: a field named "Fields" from x = 0 to 40, a road named `roadName`
/// from x = -40 to 0, and a marker with its strips. One physics step (0.02 s) per frame.
struct Rig {
  static constexpr double kStep = 0.02;

  engine::World world;
  engine::PhysicsWorld physics{world};
  skidmarks::SkidMarks& strips = world.createObject("Strips").addComponent<skidmarks::SkidMarks>();
  SkidCreator* marker = nullptr;

  explicit Rig(const std::string& fieldName = "Fields") {
    ground(fieldName, 20);
    ground("Road", -20);
    engine::Object& o = world.createObject("Wheel");
    marker = &o.addComponent<SkidCreator>();
    marker->skit = &strips;
    marker->isCreate = true;
  }
  void ground(const std::string& name, float x) {
    engine::Object& o = world.createObject(name);
    o.transform().setPosition({x, -0.5f, 0});
    o.addComponent<engine::BoxCollider>().size = {40, 1, 10};
  }
  /// Moves the marker `dx` along +x each step, at `height` above the ground.
  void drive(int steps, float dx, float height = 0.5f) {
    for (int i = 0; i < steps; ++i) {
      glm::vec3 p = marker->transform().position();
      marker->transform().setPosition({p.x + dx, height, 0});
      world.runFrames(1, kStep);
    }
  }
  void place(float x, float height = 0.5f) { marker->transform().setPosition({x, height, 0}); }
};

TEST(SkidCreator, AtFiftyStepsASecondAPointIsLaidEveryTenthOfASecondAlongOneStrip) {
  Rig rig;
  rig.place(2);
  rig.drive(4, 0.1f);
  EXPECT_EQ(rig.strips.markCount(), 0);
  rig.drive(1, 0.1f);
  ASSERT_EQ(rig.strips.markCount(), 1) << "the fifth step";
  EXPECT_EQ(rig.marker->lastSkidmark, 0);
  rig.drive(45, 0.1f);  // the rest of the first second
  EXPECT_EQ(rig.strips.markCount(), 10);
  EXPECT_EQ(rig.strips.segmentCount(), 9) << "every point joins the one before";
  EXPECT_EQ(rig.marker->lastSkidmark, 9);
  const auto& positions = rig.strips.mesh().positions;
  ASSERT_FALSE(positions.empty());
  EXPECT_NEAR(positions.front().y, rig.strips.lift, 1e-4) << "on the ground under the marker";
}

TEST(SkidCreator, OnlyGroundNamedFieldsWithinReachTakesMarks) {
  struct Case {
    const char* what;
    std::string fieldName;
    float x, height;
    bool create;
    int marks;
  };
  const Case cases[] = {
      {"a field just below", "Fields", 10, 0.5f, true, 2},
      {"a field 4.9 below", "Fields", 10, 4.9f, true, 2},
      {"a field 5.1 below", "Fields", 10, 5.1f, true, 0},
      {"a road", "Fields", -10, 0.5f, true, 0},
      {"ground whose name only starts so", "Fields2", 10, 0.5f, true, 0},
      {"marking switched off", "Fields", 10, 0.5f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(c.fieldName);
    rig.marker->isCreate = c.create;
    rig.place(c.x, c.height);
    rig.drive(10, 0.1f, c.height);
    EXPECT_EQ(rig.strips.markCount(), c.marks);
    EXPECT_EQ(rig.marker->lastSkidmark, c.marks - 1);
  }
}

// Crossing a road keeps the strip's last point, and so does switching the marker off: the next
// point on a field joins the strip where it stopped.
TEST(SkidCreator, TheStripResumesAfterARoadAndWhileTheMarkerIsOff) {
  Rig rig;
  rig.place(4);
  rig.drive(10, -0.5f);  // a point on the field at x = 1.5, none on the road at x = -1
  EXPECT_EQ(rig.strips.markCount(), 1);
  const int last = rig.marker->lastSkidmark;
  rig.drive(5, 0.5f);  // back onto the field: x = 1.5 again
  EXPECT_EQ(rig.strips.markCount(), 2);
  EXPECT_TRUE(rig.strips.joined(rig.marker->lastSkidmark)) << "joined across the road";
  EXPECT_NE(rig.marker->lastSkidmark, last);

  rig.drive(3, 0.5f);
  rig.marker->object().setActive(false);
  rig.drive(20, 0.5f);
  EXPECT_EQ(rig.strips.markCount(), 2) << "nothing while off";
  EXPECT_EQ(rig.marker->delay, 3) << "the count waits";
  rig.marker->object().setActive(true);
  rig.drive(2, 0.5f);
  EXPECT_EQ(rig.strips.markCount(), 3);
  EXPECT_EQ(rig.strips.segmentCount(), 2) << "the resumed strip continues from its last point";
}

}  // namespace

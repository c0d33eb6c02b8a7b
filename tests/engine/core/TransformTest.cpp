/*
 * Pins down the sign, rounding and wrapping conventions of the engine's maths, which calling code
 * depends on. Transforms are made through a World, then rotated, scaled and reparented, and read
 * back as world or local values. The random source is checked by running seeded streams side by
 * side. LogCapture is both a tool here, to see an error being logged, and the subject of its own
 * test.
 */
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares axis by axis, so a failure names the component that is off. The tolerance absorbs
// rounding in the trigonometry.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Transform, AxisConvention) {
  World world;
  Transform& t = world.createObject().transform();
  expectNear(t.forward(), {0, 0, 1});
  expectNear(t.right(), {1, 0, 0});
  expectNear(t.up(), {0, 1, 0});
  // Positive yaw turns clockwise seen from above: forward swings towards +X.
  t.setEulerAngles({0, 90, 0});
  expectNear(t.forward(), {1, 0, 0});
  expectNear(t.right(), {0, 0, -1});
  // Positive pitch tips the nose down.
  t.setEulerAngles({30, 0, 0});
  EXPECT_LT(t.forward().y, 0);
  // Positive roll tips the top towards -X.
  t.setEulerAngles({0, 0, 30});
  EXPECT_LT(t.up().x, 0);
}

TEST(Transform, EulerAnglesRoundTripInTheRange0To360) {
  // One rotation has two Euler triples: (x, y, z) equals (180 - x, y + 180, z + 180). The pitches
  // here stay within 90 degrees of level, 350 being -10, so comparing triples directly works.
  const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 200, 300}, {0, 0, 0}};
  for (const glm::vec3& e : cases) {
    glm::vec3 back = quatToEuler(eulerToQuat(e));
    expectNear(back, e, 1e-2f);
  }
  // Negative inputs come back in [0, 360).
  expectNear(quatToEuler(eulerToQuat({0, -90, 0})), {0, 270, 0}, 1e-2f);
}

TEST(Transform, ChildFollowsParentAndReparentingKeepsWorldOrLocal) {
  World world;
  Transform& parent = world.createObject("p").transform();
  Transform& child = world.createObject("c", &parent).transform();
  child.setLocalPosition({0, 0, 2});
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  // The local offset (0, 0, 2) is scaled to (0, 0, 4), turned by the yaw to (4, 0, 0), then moved
  // by (10, 0, 0).
  expectNear(child.position(), {14, 0, 0});
  expectNear(child.forward(), {1, 0, 0});
  expectNear(child.lossyScale(), {2, 2, 2});
  expectNear(child.inverseTransformPoint(child.position()), {0, 0, 0});
  expectNear(parent.inverseTransformPoint({14, 0, 0}), {0, 0, 2});
  // Directions ignore scale: the result has length 1 although the parent's scale is 2.
  expectNear(parent.transformDirection({0, 0, 1}), {1, 0, 0});

  Transform& other = world.createObject("o").transform();
  other.setPosition({0, 5, 0});
  // True keeps the world position, so the local one becomes (14, 0, 0) - (0, 5, 0). False, below,
  // keeps the local numbers and lets the world position change.
  child.setParent(&other, true);
  expectNear(child.position(), {14, 0, 0});
  expectNear(child.localPosition(), {14, -5, 0});
  child.setParent(&parent, false);
  expectNear(child.localPosition(), {14, -5, 0});
  EXPECT_EQ(parent.child(0), &child);
  EXPECT_EQ(other.childCount(), 0u);
}

TEST(Transform, RefusesACycle) {
  LogCapture log;
  World world;
  Transform& a = world.createObject("a").transform();
  Transform& b = world.createObject("b", &a).transform();
  a.setParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(log.contains("descendant", LogLevel::Error));
}

TEST(Math, Helpers) {
  EXPECT_FLOAT_EQ(moveTowards(0.f, 10.f, 3.f), 3.f);
  EXPECT_FLOAT_EQ(moveTowards(9.f, 10.f, 3.f), 10.f);  // never overshoots
  EXPECT_FLOAT_EQ(moveTowards(0.f, -10.f, 3.f), -3.f);
  // The fraction is clamped to 0..1, so 1.5 gives the end value, not 15.
  EXPECT_FLOAT_EQ(lerp(0.f, 10.f, 1.5f), 10.f);
  EXPECT_FLOAT_EQ(lerp(0.f, 10.f, -1.f), 0.f);
  EXPECT_FLOAT_EQ(lerpAngle(350.f, 10.f, 0.5f), 360.f);  // the shorter arc, through 0
  EXPECT_FLOAT_EQ(deltaAngle(350.f, 10.f), 20.f);
  EXPECT_FLOAT_EQ(moveTowardsAngle(350.f, 10.f, 5.f), 355.f);
  // Ties go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
  EXPECT_EQ(roundHalfEven(2.5), 2.0);
  EXPECT_EQ(roundHalfEven(3.5), 4.0);
  EXPECT_EQ(roundHalfEven(-2.5f), -2.0f);
  EXPECT_EQ(roundHalfEven(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(engine::remainder(-7.f, 3.f), -1.f);
  EXPECT_FLOAT_EQ(repeat(-1.f, 360.f), 359.f);
  EXPECT_NEAR(angle(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)), 90.f, 1e-4f);
  EXPECT_EQ(angle(glm::vec3(0), glm::vec3(0, 0, 1)), 0.f);
  EXPECT_NEAR(signedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.f, 1e-4f);
  EXPECT_NEAR(angle(eulerToQuat({0, 30, 0}), eulerToQuat({0, 100, 0})), 70.f, 1e-2f);
  expectNear(lookRotation({1, 0, 0}) * kForward, {1, 0, 0});
  expectNear(lookRotation({0, 1, 0}) * kForward, {0, 1, 0});  // straight up stays finite
  EXPECT_FLOAT_EQ(inverseLerp(2.f, 4.f, 3.f), 0.5f);
}

TEST(Random, SeedRepeatsAndUpperBoundIsExcluded) {
  Random a(42), b(42), c(7);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    // |= does not short-circuit, so c draws on each pass and stays level with a and b.
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    int x = a.range(3, 5);
    EXPECT_TRUE(x == 3 || x == 4);
    sawLow |= x == 3;
    float f = a.range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(a.range(5, 5), 5);
}

TEST(Log, CaptureSeesLevelsAndRestoresTheSink) {
  {
    LogCapture log;
    logWarning("careful with {}", "this");
    // Caught although the threshold outside is Info, so a capture lets lower levels through while
    // it lives.
    logDebug("detail");
    EXPECT_TRUE(log.contains("careful with this", LogLevel::Warning));
    EXPECT_FALSE(log.contains("detail", LogLevel::Info));
    EXPECT_TRUE(log.contains("detail"));
  }
  EXPECT_EQ(Log::threshold(), LogLevel::Info);
}

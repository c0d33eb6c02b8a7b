#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"

#include <gmock/gmock.h>

using namespace engine;
using physicstest::PhysicsTest;

namespace {

// Along +Z from the origin: a trigger at 2, a default-layer box at 5, a box on "Hurdles" at 10,
// a box on "Ignore Raycast" at 15 and a kinematic capsule at 20.
struct RaycastTest : PhysicsTest {
  RaycastTest() {
    box("Trigger", {0, 0, 2}, glm::vec3(1), 0).getComponent<BoxCollider>()->isTrigger = true;
    box("Near", {0, 0, 5}, glm::vec3(1), 0);
    box("Hurdle", {0, 0, 10}, glm::vec3(1), 0).setLayer(Layers::kHurdles);
    box("Hidden", {0, 0, 15}, glm::vec3(1), 0).setLayer(Layers::kIgnoreRaycast);
    Object& far = world.createObject("Far");
    far.transform().setPosition({0, 0, 20});
    far.addComponent<CapsuleCollider>();
    far.addComponent<RigidBody>().isKinematic = true;
  }
  std::string first(const QueryFilter& filter, float length = 100) {
    RaycastHit hit;
    if (!physics.raycast({0, 0, 0}, {0, 0, 1}, length, hit, filter)) return "nothing";
    return hit.object().name();
  }
};

struct RayCase {
  const char* name;
  QueryFilter filter;
  float length;
  const char* expected;
};

class RayFilters : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayFilters, HitTheNearestColliderTheFilterLets) {
  EXPECT_EQ(first(GetParam().filter, GetParam().length), GetParam().expected);
}

constexpr std::uint32_t bit(int layer) { return 1u << layer; }

INSTANTIATE_TEST_SUITE_P(
    Table, RayFilters,
    ::testing::Values(RayCase{"default_sees_triggers", {}, 100, "Trigger"},
                      RayCase{"ignoring_triggers", {.triggers = TriggerQuery::Ignore}, 100, "Near"},
                      RayCase{"too_short", {}, 1.4f, "nothing"},
                      RayCase{"just_long_enough", {.triggers = TriggerQuery::Ignore}, 4.6f, "Near"},
                      RayCase{"hurdles_only", {.layerMask = bit(Layers::kHurdles)}, 100, "Hurdle"},
                      RayCase{"ignore_raycast_is_left_out_by_default",
                              {.layerMask = Layers::kDefaultRaycastLayers & ~bit(0) & ~bit(Layers::kHurdles)}, 100, "nothing"},
                      RayCase{"ignore_raycast_when_asked", {.layerMask = bit(Layers::kIgnoreRaycast)}, 100, "Hidden"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, ReportsPointNormalDistanceAndBody) {
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100, hit, {.triggers = TriggerQuery::Ignore}));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  EXPECT_EQ(hit.rigidBody, nullptr);
  EXPECT_EQ(hit.triangleIndex, -1);

  // All hits, nearest first; the capsule (radius 0.5) carries its kinematic body.
  std::vector<RaycastHit> all = physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100, {.layerMask = Layers::kAllLayers});
  std::vector<std::string> names;
  for (const RaycastHit& h : all) names.push_back(h.object().name());
  EXPECT_THAT(names, ::testing::ElementsAre("Trigger", "Near", "Hurdle", "Hidden", "Far"));
  EXPECT_NEAR(all.back().distance, 19.5f, 1e-3f);
  EXPECT_EQ(all.back().rigidBody, world.findObject("Far")->getComponent<RigidBody>());
}

TEST_F(RaycastTest, SeesCollidersAddedSinceTheLastStepAndNotDisabledOnes) {
  Object& late = box("Late", {0, 0, 1}, {0.5f, 0.5f, 0.5f}, 0);
  EXPECT_EQ(first({}), "Late");
  late.getComponent<Collider>()->setEnabled(false);
  EXPECT_EQ(first({}), "Trigger");
}

TEST_F(RaycastTest, IgnoresTheGivenBody) {
  Object& self = box("Self", {0, 0, 1}, glm::vec3(0.2f), 1);
  Object& part = world.createObject("Part", &self.transform());
  part.transform().setLocalPosition({0, 0, -0.5f});
  part.addComponent<SphereCollider>().radius = 0.1f;
  EXPECT_EQ(first({.triggers = TriggerQuery::Ignore}), "Part");
  EXPECT_EQ(first({.triggers = TriggerQuery::Ignore, .ignoreBody = &body(self)}), "Near");
}

TEST_F(RaycastTest, SphereCastFindsWhatTheSweptSphereTouches) {
  RaycastHit hit;
  // Passing beside the boxes at x = 1.2, a ray misses; a sphere of radius 0.8 does not.
  EXPECT_FALSE(physics.raycast({1.2f, 0, 0}, {0, 0, 1}, 100, hit));
  ASSERT_TRUE(physics.sphereCast({1.2f, 0, 0}, 0.8f, {0, 0, 1}, 100, hit, {.triggers = TriggerQuery::Ignore}));
  EXPECT_EQ(hit.object().name(), "Near");
  // It meets the box's near vertical edge, 0.7 to the side: 4.5 - sqrt(0.8² - 0.7²) along the way.
  EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.64f - 0.49f), 1e-4f);
  EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
}

TEST_F(RaycastTest, BadRaysAreReportedAndHitNothing) {
  LogCapture log;
  RaycastHit hit;
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
  EXPECT_FALSE(physics.raycast({0, std::nanf(""), 0}, {0, 0, 1}, 100, hit));
  EXPECT_TRUE(log.contains("non-zero direction", LogLevel::Warning));
  EXPECT_TRUE(physics.raycastAll({0, 0, 0}, {0, 0, 1}, -1).empty());
}

// A 10 × 10 ground quad with texture coordinates running 0..1 along +X and +Z.
struct MeshRaycastTest : PhysicsTest {
  Object& ground = world.createObject("Ground");
  MeshCollider& mesh = ground.addComponent<MeshCollider>();
  MeshRaycastTest() {
    mesh.setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  }
};

struct UvCase {
  float x, z;
};

class MeshUvs : public MeshRaycastTest, public ::testing::WithParamInterface<UvCase> {};

TEST_P(MeshUvs, HitReportsTheTextureCoordinateUnderTheRay) {
  // Moved and scaled: the quad covers 20 × 20 around (100, 2, 0).
  ground.transform().setPosition({100, 2, 0});
  ground.transform().setLocalScale({2, 1, 2});
  const float x = GetParam().x, z = GetParam().z;
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({100 + x, 10, z}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider, &mesh);
  EXPECT_NEAR(hit.distance, 8, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_NEAR(hit.textureCoord.x, (x + 10) / 20, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, (z + 10) / 20, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, MeshUvs,
                         ::testing::Values(UvCase{0, 0}, UvCase{-9, -9}, UvCase{9, -9}, UvCase{9, 9}, UvCase{-9, 9},
                                           UvCase{2.5f, -7}, UvCase{-3, 6}));

TEST_F(MeshRaycastTest, ABodyLandsOnTheMeshAndBadMeshesAreReported) {
  Object& b = box("Crate", {0, 3, 0});
  steps(120);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);

  LogCapture log;
  Object& broken = world.createObject("Broken");
  broken.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
  Object& ragged = world.createObject("Ragged");
  ragged.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1});
  steps(1);
  EXPECT_TRUE(log.contains("index 7 is past the last of 3 positions", LogLevel::Error));
  EXPECT_TRUE(log.contains("2 indices are not whole triangles", LogLevel::Error));
}

TEST_F(RaycastTest, RoundShapesAreHitOnTheirSurface) {
  Object& drum = world.createObject("Drum");
  drum.transform().setPosition({5, 0, 0});
  auto& cylinder = drum.addComponent<CylinderCollider>();
  cylinder.radius = 1;
  cylinder.height = 4;
  cylinder.direction = 2;  // lying along Z
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({5, 10, 1.5f}, {0, -1, 0}, 20, hit));
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  EXPECT_FALSE(physics.raycast({5, 10, 2.5f}, {0, -1, 0}, 20, hit));
}

}  // namespace

namespace {

// Regression: Bullet's own ray and sweep tests against convex shapes lose centimetres on a floor
// hundreds of metres wide, and miss it from just above; wheels resting on such a floor felt it.
TEST_F(PhysicsTest, RaysAreExactOnLargeShapesAndFromCloseBy) {
  floor(0, 1000);
  for (float height : {0.01f, 0.1f, 0.6f, 3.f}) {
    for (float x : {-300.f, -2.5f, 0.f, 7.3f, 450.f}) {
      RaycastHit hit;
      ASSERT_TRUE(physics.raycast({x, height, x * 0.5f}, {0, -1, 0}, 5, hit)) << x << ", " << height;
      EXPECT_NEAR(hit.distance, height, 1e-4f) << x << ", " << height;
      EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
      // A ball of radius 0.3 whose bottom starts at `height` travels exactly that far.
      ASSERT_TRUE(physics.sphereCast({x, height + 0.3f, x * 0.5f}, 0.3f, {0, -1, 0}, 5, hit));
      EXPECT_NEAR(hit.distance, height, 1e-4f);
      EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    }
  }
  // The same holds for the children of a turned body.
  Object& b = world.createObject("Roller");
  b.transform().setPosition({0, 5, 0});
  b.transform().setEulerAngles({0, 0, 90});  // its Y axis now lies along -X
  auto& c = b.addComponent<CapsuleCollider>();
  c.radius = 0.5f;
  c.height = 3;
  b.addComponent<RigidBody>().isKinematic = true;
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({0.8f, 10, 0}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);  // over the straight part: the top of the tube
  ASSERT_TRUE(physics.raycast({1.2f, 10, 0}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.distance, 10 - (5 + std::sqrt(0.25f - 0.2f * 0.2f)), 1e-4f);  // over a cap, centred at x = 1
  EXPECT_FALSE(physics.raycast({1.6f, 10, 0}, {0, -1, 0}, 10, hit));
}

}  // namespace

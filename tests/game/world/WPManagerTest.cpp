// The field waypoint generator over a table of field shapes: which edge the vehicle enters by,
// how far the rows reach (distances rounded halves to even), which way they step and cross, and
// the holders and names that repeated generations leave behind.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/world/WPManager.h"
#include "game/world/WorldComponents.h"

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include <string>
#include <vector>

namespace {

// Generates waypoint paths over fields built from a scaled ground object under a scaled parent,
// and compares them with paths worked out by hand. The constructor registers the component types
// and adds the library to the world before any generation, because the generator makes its
// waypoints from a template it knows by name. Each test then passes a gap, a field and a vehicle
// to GenerateWaypoints. The generator keeps its holder, its waypoint list and its running number
// between calls, and the later tests read these.
class WPManagerTest : public ::testing::Test {
 protected:
  WPManagerTest() {
    engine::registerEngineComponents(library.components());
    registerWorldComponents(library.components());
    world.addSubsystem(library);
    generator.waypointPrefab = {"Waypoint"};
  }

  /// A field ground object under a parent: world scale is the product of both scales.
  engine::Transform& field(glm::vec3 position, glm::vec3 scale, glm::vec3 parentScale = glm::vec3(1)) {
    engine::Object& farm = world.createObject("Farm");
    farm.transform().setPosition(position);
    farm.transform().setLocalScale(parentScale);
    engine::Object& ground = world.createObject("Field", &farm.transform());
    ground.transform().setLocalScale(scale);
    return ground.transform();
  }

  /// A vehicle at `position` turned `yaw` degrees (0 faces +Z, 90 faces +X).
  engine::Transform& vehicle(glm::vec3 position, float yaw) {
    engine::Object& car = world.createObject("Harvester");
    car.transform().setPosition(position);
    car.transform().setEulerAngles({0, yaw, 0});
    return car.transform();
  }

  static std::vector<glm::vec3> positions(const std::vector<engine::Ref<engine::Object>>& path) {
    std::vector<glm::vec3> out;
    // A waypoint that is gone becomes NaN, which fails the distance check instead of being
    // dereferenced.
    for (const auto& w : path) out.push_back(w ? w->transform().position() : glm::vec3(NAN));
    return out;
  }

  static void expectPath(const std::vector<glm::vec3>& got, const std::vector<glm::vec3>& want) {
    // Ends this helper before the loop can index past a shorter path; the calling test itself goes
    // on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(glm::distance(got[i], want[i]), 0, 1e-4f)
          << "waypoint " << i << ": " << glm::to_string(got[i]) << ", want " << glm::to_string(want[i]);
    }
  }

  // Declared before the world so that it is destroyed after it; the generator comes last because
  // creating it needs the world.
  engine::AssetLibrary library;
  engine::World world;
  WPManager& generator = world.createObject("WPManager").addComponent<WPManager>();
};

TEST_F(WPManagerTest, TheFieldIsTheScaledTenByTenPlaneAroundItsObject) {
  // A (2, 1, 3) field at the origin spans X -10..10 and Z -15..15; the vehicle's projections lie
  // on the low-X, low-Z, high-X and high-Z edges in that order.
  engine::Transform& ground = field({0, 0, 0}, {2, 1, 3});
  generator.GenerateWaypoints(4, ground, vehicle({0, 0, 5}, 270));
  // Corners run from low X and low Z through high X, so c0 to c3 go round the field. A scale of 2
  // gives a half width of 10 × 2 / 2 = 10, and 3 gives 15.
  const WPManager::Quad corners{glm::vec3(-10, 0, -15), glm::vec3(10, 0, -15), glm::vec3(10, 0, 15),
                                glm::vec3(-10, 0, 15)};
  const WPManager::Quad edges{glm::vec3(-10, 0, 5), glm::vec3(0, 0, -15), glm::vec3(10, 0, 5), glm::vec3(0, 0, 15)};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(generator._meshBoundary[k], corners[k]) << "corner " << k;
    EXPECT_EQ(generator._intercepts[k], edges[k]) << "edge point " << k;
  }
}

TEST_F(WPManagerTest, PathsOverATableOfFields) {
  // A path is the vehicle's place, the entry point on the edge it faces, then two points for each
  // row: one step along the edge and one crossing.
  struct Case {
    const char* what;
    glm::vec3 fieldAt, scale, parentScale;
    glm::vec3 car;
    float yaw;
    int gap;
    std::vector<glm::vec3> path;
  };
  // In the first case the entry point (-10, 0, 5) is 20 from c0 and 10 from c3, so the rows go
  // towards c0: 20 / 4 = 5 rows, and 2 + 2 × 5 = 12 points. Row counts are cut to whole numbers,
  // so 5 / 2 gives 2 rows and 20 / 25 none. In the 7.5 by 12.5 case 8 / 4 = 2 rows end at x = -8,
  // just past the edge at -7.5, and a crossing of 12 from z = -6.25 ends at 5.75.
  const std::vector<Case> cases{
      {"facing -X into a (2, 1, 3) field: 20 wide towards c0, 20 deep, 5 rows stepping -Z",
       {0, 0, 0}, {2, 1, 3}, {1, 1, 1}, {0, 0, 5}, 270, 4,
       {{0, 0, 5}, {-10, 0, 5}, {-10, 0, 1}, {10, 0, 1}, {10, 0, -3}, {-10, 0, -3}, {-10, 0, -7}, {10, 0, -7},
        {10, 0, -11}, {-10, 0, -11}, {-10, 0, -15}, {10, 0, -15}}},
      {"a gap wider than the field: only the vehicle and the entry point",
       {0, 0, 0}, {2, 1, 3}, {1, 1, 1}, {0, 0, 5}, 270, 25,
       {{0, 0, 5}, {-10, 0, 5}}},
      {"both corners equally far: the rows go towards the corner before the entry point (c3, +Z)",
       {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 270, 2,
       {{0, 0, 0}, {-5, 0, 0}, {-5, 0, 2}, {5, 0, 2}, {5, 0, 4}, {-5, 0, 4}}},
      {"facing +Z into a field scaled by its parent: the high-Z edge, rows stepping -X and crossing -Z first",
       {10, 0, 20}, {1, 1, 1}, {1, 1, 2}, {12, 0, 22}, 0, 3,
       {{12, 0, 22}, {12, 0, 30}, {9, 0, 30}, {9, 0, 10}, {6, 0, 10}, {6, 0, 30}}},
      {"facing -Z, distances of 7.5 and 12.5 round to 8 and 12; the first waypoint keeps the vehicle's height",
       {0, 0.5f, 0}, {1.5f, 1, 1.25f}, {1, 1, 1}, {0, 1, 0}, 180, 4,
       {{0, 1, 0}, {0, 0.5f, -6.25f}, {-4, 0.5f, -6.25f}, {-4, 0.5f, 5.75f}, {-8, 0.5f, 5.75f},
        {-8, 0.5f, -6.25f}}},
      {"facing between -X and -Z at the centre of a square field: the tie goes to the low-X edge",
       {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 225, 6,
       {{0, 0, 0}, {-5, 0, 0}}},
      {"a degree nearer -Z than that: the low-Z edge",
       {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 224, 6,
       {{0, 0, 0}, {0, 0, -5}}},
  };
  // One generator serves all the cases, each with a new field and vehicle. Only positions are
  // compared, so the waypoint numbers running on do not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Transform& ground = field(c.fieldAt, c.scale, c.parentScale);
    expectPath(positions(generator.GenerateWaypoints(c.gap, ground, vehicle(c.car, c.yaw))), c.path);
  }
}

TEST_F(WPManagerTest, EveryPathHasItsOwnHolderAndTheNumbersGoOn) {
  engine::Transform& ground = field({0, 0, 0}, {2, 1, 3});
  engine::Transform& car = vehicle({0, 0, 5}, 270);
  const auto first = generator.GenerateWaypoints(4, ground, car);
  const auto second = generator.GenerateWaypoints(4, ground, car);
  // Also guards the front() and back() calls below, which need a path that is not empty.
  ASSERT_EQ(first.size(), 12u);
  ASSERT_EQ(second.size(), 12u);

  engine::Transform* holder1 = first.front()->transform().parent();
  engine::Transform* holder2 = second.front()->transform().parent();
  ASSERT_TRUE(holder1 && holder2);
  EXPECT_NE(holder1, holder2);
  // The generator refers to the newest holder only; the first stays in the scene with its own 12
  // children.
  EXPECT_EQ(generator.WapParent.get(), &holder2->object());
  for (engine::Transform* holder : {holder1, holder2}) {
    EXPECT_EQ(holder->object().name(), "HarvesterWaypoints");
    EXPECT_EQ(holder->parent(), nullptr);
    EXPECT_EQ(holder->position(), glm::vec3(0));
    EXPECT_EQ(holder->childCount(), 12u);
  }
  EXPECT_EQ(first.front()->name(), "Waypoint1");
  EXPECT_EQ(first.back()->name(), "Waypoint12");
  // The number is not reset between calls, so the second path starts at 12 + 1.
  EXPECT_EQ(second.front()->name(), "Waypoint13");
  EXPECT_EQ(second.back()->name(), "Waypoint24");
  EXPECT_EQ(generator.incrmenter, 24);
  // Each waypoint is unrotated and is the WPoint the generator lists, in path order.
  ASSERT_EQ(generator.waypoints.size(), 12u);
  for (std::size_t i = 0; i < second.size(); ++i) {
    EXPECT_EQ(&generator.waypoints[i]->object(), second[i].get());
    EXPECT_EQ(second[i]->transform().rotation(), glm::quat(1, 0, 0, 0));
  }
}

TEST_F(WPManagerTest, AGapBelowOneIsReportedAndMakesNoRows) {
  engine::Transform& ground = field({0, 0, 0}, {2, 1, 3});
  // No row count follows from 20 / 0 or 20 / -4, so the path keeps just the two points that do not
  // depend on the gap.
  for (int gap : {0, -4}) {
    SCOPED_TRACE(gap);
    // A new capture for each gap, so an error logged for 0 cannot satisfy the check for -4.
    engine::LogCapture log;
    expectPath(positions(generator.GenerateWaypoints(gap, ground, vehicle({0, 0, 5}, 270))),
               {{0, 0, 5}, {-10, 0, 5}});
    EXPECT_TRUE(log.contains("gap", engine::LogLevel::Error));
  }
}

TEST_F(WPManagerTest, ATemplateThatMakesNoWaypointGivesAnEmptyPath) {
  engine::Transform& ground = field({0, 0, 0}, {2, 1, 3});
  engine::Transform& car = vehicle({0, 0, 5}, 270);
  for (const char* prefab : {"NoSuchTemplate", "Crate"}) {
    SCOPED_TRACE(prefab);
    generator.waypointPrefab = {prefab};
    engine::LogCapture log;
    EXPECT_TRUE(generator.GenerateWaypoints(4, ground, car).empty());
    // The error has to name the template, so the log tells which one failed.
    EXPECT_TRUE(log.contains(prefab, engine::LogLevel::Error));
    // Gives removals that wait for a frame the chance to happen before the children are counted.
    world.runFrames(1);
    // The holder is made even when the path comes back empty, so it can be asked for its children.
    EXPECT_EQ(generator.WapParent->transform().childCount(), 0u) << "no half-made waypoint stays behind";
  }
}

}  // namespace

// The fields manager's per-field counting as tiles report their work: the progress bar, the
// completion that moves the level on, and the rules for fields the plain count cannot serve.

#include "tests/game/fields/FieldsFixture.h"

#include "engine/core/Log.h"

#include <functional>
#include <vector>

namespace fieldstest {
namespace {

using FieldProgress = FieldsTest;

// Runs the same per-field count through ploughing, spraying, harvesting and seeding, and watches
// three results: the call's return value, the progress bar and gm->incr, the level's position. A
// tile reports its work to the manager, which counts by task and by the tile's ParentID; the last
// tile of a field moves the level on. A Task wraps one kind of work so that a single test body can
// run them all, and emptiesOnCompletion marks the work that leaves the bar at 0 rather than 1.
struct Task {
  const char* what;
  std::function<bool(MainTile&)> work;
  bool emptiesOnCompletion;
};

// Harvesting needs a ripe crop, so its entry first forces growth and ripeness. Seeding has no
// result to pass on, hence the fixed false.
const Task kTasks[] = {
    {"ploughing", [](MainTile& t) { return t.Ploughing(); }, false},
    {"spraying", [](MainTile& t) { return t.Sprayinging(); }, false},
    {"harvesting", [](MainTile& t) { t.FullGrowed(); t.FullRipped(); return t.Harvesting(); }, false},
    {"seeding", [](MainTile& t) { t.Seeding(PlantsName::Wheat); return false; }, true},
};

// The bar shows tiles done over tiles - 1, so a field of 4 gives 1/3, 2/3 and 1, and is full one
// tile before the field completes.
TEST_F(FieldProgress, TheBarFillsTileByTileAndTheLastTileCompletesTheField) {
  struct Size {
    int tiles;
    std::vector<float> bars;  // after each tile but the last
  };
  // With a single tile that divisor is zero, so this size checks that the very first call
  // completes the field and sets the bar.
  for (const Size& size : {Size{1, {}}, Size{4, {1.0f / 3, 2.0f / 3, 1}}}) {
    for (const Task& task : kTasks) {
      SCOPED_TRACE(std::string(task.what) + ", " + std::to_string(size.tiles) + " tiles");
      buildScene();
      // A new manager for each pass starts with empty counts and no fields, which makes the next
      // field index 0 again. It must be handed to gm before the level begins.
      manager = &world.createObject("Fields").addComponent<FieldsManager>();
      gm->fieldManager = manager;
      std::vector<CheckPoint> points;
      for (int i = 0; i < 4; ++i) points.push_back(checkpoint({0, 0, 9.0f + i}, true));
      begin({levelOf(points)});
      ASSERT_EQ(gm->incr, 1);
      CreateField& field = makeField(size.tiles);
      for (int i = 0; i + 1 < size.tiles; ++i) {
        EXPECT_FALSE(task.work(tile(field, static_cast<std::size_t>(i))));
        EXPECT_FLOAT_EQ(bar(), size.bars[static_cast<std::size_t>(i)]);
        EXPECT_EQ(gm->incr, 1);
      }
      const bool completed = task.work(tile(field, static_cast<std::size_t>(size.tiles - 1)));
      EXPECT_EQ(completed, !task.emptiesOnCompletion) << "seeding reports nothing";
      EXPECT_EQ(gm->incr, 2) << "the level moved to its next checkpoint";
      EXPECT_EQ(bar(), task.emptiesOnCompletion ? 0.0f : 1.0f);
    }
  }
}

TEST_F(FieldProgress, CountersAreIndependentAndAFieldCanBeCompletedAgain) {
  std::vector<CheckPoint> points;
  for (int i = 0; i < 5; ++i) points.push_back(checkpoint({0, 0, 9.0f + i}, true));
  begin({levelOf(points)});
  CreateField& first = makeField(3);
  CreateField& second = makeField(3);
  // Two ploughings and two sprayings of the first field would make four of three in a shared
  // counter, and a completion would show in gm->incr.
  for (std::size_t i = 0; i < 2; ++i) {
    tile(first, i).Ploughing();
    tile(first, i).Sprayinging();
    tile(second, i).Ploughing();
  }
  EXPECT_EQ(gm->incr, 1) << "two of three tiles for each task and field";
  EXPECT_TRUE(tile(second, 2).Ploughing());
  EXPECT_EQ(gm->incr, 2);
  EXPECT_EQ(manager->incrs[0], 2) << "the first field's count is its own";
  EXPECT_EQ(manager->incrs[1], 0) << "and starts again after a completion";

  // The same tiles cannot plough twice; ploughing them again after a harvest counts anew.
  for (std::size_t i = 0; i < 3; ++i) {
    // The harvest clears isPlough, which is what lets the same tiles be ploughed and counted again
    // below.
    tile(second, i).FullGrowed();
    tile(second, i).FullRipped();
    tile(second, i).Harvesting();
  }
  EXPECT_EQ(gm->incr, 3) << "harvesting completed the field";
  for (std::size_t i = 0; i < 3; ++i) tile(second, i).Ploughing();
  EXPECT_EQ(gm->incr, 4) << "ploughed a second time";
}

TEST_F(FieldProgress, ATileOfNoKnownFieldIsReportedAndNotCounted) {
  begin({levelOf({checkpoint({0, 0, 9}, true), checkpoint({0, 0, 10}, true)})});
  // A field of one tile would complete on its first counted call, so an unchanged gm->incr proves
  // that nothing was counted against it.
  CreateField& field = makeField(1);
  MainTile& stray = tile(field, 0);
  stray.ParentID = 5;
  engine::LogCapture log;
  EXPECT_FALSE(stray.Ploughing());
  stray.Seeding(PlantsName::Wheat);
  EXPECT_TRUE(log.contains("no field 5", engine::LogLevel::Error));
  EXPECT_EQ(gm->incr, 1);
  EXPECT_TRUE(stray.isPlough) << "the tile itself is still worked";

  MainTile& orphan = tile(makeField(2), 0);
  orphan.Manager = nullptr;
  EXPECT_FALSE(orphan.Sprayinging());
  EXPECT_TRUE(log.contains("no fields manager", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace fieldstest

// The field tile's crop lifecycle under the calls machines make, with its delays, growth and
// ripening frame by frame, its refusals and messages, the rules that keep crops and stubble
// where they belong, and its saved record.

#include "tests/game/fields/FieldsFixture.h"

#include "engine/core/Log.h"
#include "game/persistence/DataHandler.h"

#include <functional>

namespace fieldstest {
namespace {

using TileLifecycle = FieldsTest;

// Drives single tiles through seeding, planting, growth, ripening, harvest and stubble, and checks
// the flags, the crop object and the manager's counters along the way. A call sets its flags at
// once, while crops and stubble appear as seconds() and frame() advance the world, so the waits
// within a test add up and their order matters. Tiles of one field share the manager's counters.
// Most tests therefore use a field of 10, which their few calls cannot complete.
constexpr glm::vec4 kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

// Straight-line distance over all four channels; the colours compared here share alpha 1, so red,
// green and blue decide it.
float distance(const glm::vec4& a, const glm::vec4& b) { return glm::length(a - b); }

TEST_F(TileLifecycle, SeedWaitPlantGrowRipenHarvestAndStubble) {
  begin({levelOf({checkpoint({0, 0, 9}, true)})});
  CreateField& field = makeField(2);
  MainTile& t = tile(field, 0);

  t.Seeding(PlantsName::Rice);
  EXPECT_TRUE(t.isSeeded);
  EXPECT_EQ(t.PlantIndex, 1);
  EXPECT_EQ(t.ProductNames, ProductNames::Rice);
  // 359.75 s is one quarter-second frame short of the delay, so the single frame() after it pins
  // planting to exactly 360 s.
  seconds(359.75);
  EXPECT_FALSE(t.Temp) << "nothing shows for 360 s";
  frame();
  ASSERT_TRUE(t.Temp) << "planted at 360 s";
  EXPECT_EQ(t.Temp->name(), "Crop");
  EXPECT_EQ(&t.Temp->transform().parent()->object(), &t.object());
  EXPECT_FLOAT_EQ(t.Temp->transform().localScale().y, 0.1f) << "the template's own scale";

  // With GrowthTim 6 the height gains 1 a second: 0.1 at planting plus 3 s gives 3.1.
  seconds(3);
  EXPECT_NEAR(t.Temp->transform().localScale().y, 3.1f, 1e-4f) << "6 / GrowthTim per second";
  EXPECT_TRUE(t.isSeeded);
  EXPECT_FALSE(t.isRiped);
  EXPECT_EQ(t.Temp->transform().localScale().x, 1) << "only the height grows";

  // About 3 s of growth remain, some 12 frames. The cap of 40 turns a crop that never finishes
  // into a failed expectation instead of an endless loop.
  int frames = 0;
  while (t.isSeeded && frames++ < 40) frame();
  EXPECT_TRUE(t.isGrow);
  EXPECT_TRUE(t.isRiped) << "harvestable in the frame growth ends";
  EXPECT_LT(distance(partColour(t), kCropGreen), 0.01f) << "while still nearly its own colour";
  EXPECT_LT(distance(partColour(t, 1), kCropGreen), 0.01f);

  seconds(60);
  // Green and yellow lie about 0.88 apart, so after 60 s the colour must be within about 0.44 of
  // yellow.
  EXPECT_LT(distance(partColour(t), kYellow), distance(kCropGreen, kYellow) / 2) << "turning yellow";

  EXPECT_FALSE(t.Harvesting()) << "one of two tiles: the field is not done";
  EXPECT_FALSE(t.Temp);
  EXPECT_TRUE(t.isHarvested);
  EXPECT_FALSE(t.isRiped || t.isGrow || t.isSeeded || t.isPlough);
  EXPECT_EQ(t.PlantIndex, 1) << "the harvester reads the product after the call";
  EXPECT_EQ(t.ProductNames, ProductNames::Rice);
  seconds(0.75);
  EXPECT_FALSE(t.Temp);
  frame();
  ASSERT_TRUE(t.Temp) << "stubble 1 s after the harvest";
  EXPECT_EQ(t.Temp->name(), "Stubble");
  // The field has two tiles and one harvest is counted already. Counting this tile again would
  // make two of two and return true, so false shows that the call was refused.
  EXPECT_FALSE(t.Harvesting()) << "stubble is not harvested again";
}

TEST_F(TileLifecycle, PloughingRefusesPloughedTilesAndSaysWhyWhenACropIsThere) {
  begin({levelOf({checkpoint({0, 0, 9}, true)})});
  CreateField& field = makeField(10);
  // One starting state: `before` brings an untouched tile into it, `ploughs` says whether the next
  // Ploughing() takes effect, and `message` is the exact note expected, empty for none.
  struct Case {
    const char* what;
    std::function<void(MainTile&)> before;
    bool ploughs;
    const char* message;
  };
  // A ploughed tile refuses in all three forms, but a note appears just where a crop would be
  // lost. The last case calls Planting() directly, so a crop stands at once without the 360 s
  // wait.
  const Case cases[] = {
      {"ploughed and seeded", [](MainTile& t) { t.Ploughing(); t.Seeding(PlantsName::Wheat); }, false,
       "<color=red>Plants are seeded.cuttivating destroying</color>"},
      {"ploughed, then ripe without seeding", [](MainTile& t) { t.Ploughing(); t.FullGrowed(); t.FullRipped(); }, false,
       "<color=red>destroying already grown feild</color>"},
      {"ploughed and bare", [](MainTile& t) { t.Ploughing(); }, false, ""},
      {"seeded and growing, never ploughed", [](MainTile& t) { t.Seeding(PlantsName::Corn); t.Planting(); }, true, ""},
  };
  std::size_t i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainTile& t = tile(field, i++);
    c.before(t);
    // Clears whatever the setup calls may have shown, so the note read below comes from the
    // ploughing under test.
    closeNote();
    // Read after the setup, because three of the four setups plough once themselves and are
    // counted. The count before the tested call runs 1, 2, 3, 3, and only the last case raises it,
    // to 4.
    const int counted = manager->incrs[0];
    EXPECT_FALSE(t.Ploughing()) << "no call completes a field of 10";
    EXPECT_EQ(note(), c.message);
    EXPECT_EQ(manager->incrs[0], counted + (c.ploughs ? 1 : 0));
    if (c.ploughs) {
      EXPECT_TRUE(t.isPlough);
      EXPECT_FALSE(t.Temp) << "ploughing destroys the crop";
      EXPECT_FALSE(t.isSeeded);
    }
  }
}

TEST_F(TileLifecycle, SeedingNeedsNoPloughAndKeepsTheCropForAnUnknownKind) {
  begin({levelOf({checkpoint({0, 0, 9}, true)})});
  CreateField& field = makeField(10);
  MainTile& t = tile(field, 0);
  // Values set beforehand show that an unknown kind leaves the crop choice alone rather than
  // resetting it.
  t.PlantIndex = 2;
  t.ProductNames = ProductNames::Corn;
  t.Seeding(static_cast<PlantsName>(7));
  EXPECT_TRUE(t.isSeeded);
  EXPECT_FALSE(t.isPlough);
  EXPECT_EQ(t.PlantIndex, 2);
  EXPECT_EQ(t.ProductNames, ProductNames::Corn);
  EXPECT_EQ(manager->incrs2[0], 1) << "still counted";
  t.Seeding(PlantsName::Wheat);
  EXPECT_EQ(t.PlantIndex, 2) << "a seeded tile ignores seeding";
  EXPECT_EQ(manager->incrs2[0], 1);

  MainTile& sprayed = tile(field, 1);
  EXPECT_FALSE(sprayed.Sprayinging());
  EXPECT_FALSE(sprayed.Sprayinging());
  EXPECT_EQ(manager->incrs4[0], 1) << "a tile is sprayed once";
}

TEST_F(TileLifecycle, NoCropOrStubbleShowsWhereNoneBelongs) {
  begin({levelOf({checkpoint({0, 0, 9}, true)})});
  CreateField& field = makeField(10);

  MainTile& ploughedOver = tile(field, 0);
  ploughedOver.Seeding(PlantsName::Wheat);
  // 100 s before the ploughing and 300 s after it make 400 s, well past the 360 s at which the
  // crop would have been planted.
  seconds(100);
  ploughedOver.Ploughing();
  seconds(300);
  EXPECT_FALSE(ploughedOver.Temp) << "ploughing calls off the planting";
  EXPECT_TRUE(ploughedOver.isPlough);

  MainTile& resown = tile(field, 1);
  resown.FullGrowed();
  resown.FullRipped();
  resown.Harvesting();
  // Seeding comes 0.5 s after the harvest, before the stubble is due at 1 s. The next check, 2.5 s
  // after the harvest, would find it if it were still pending.
  seconds(0.5);
  resown.Seeding(PlantsName::Wheat);
  seconds(2);
  EXPECT_FALSE(resown.Temp) << "seeding calls off the stubble";
  seconds(358.5);
  ASSERT_TRUE(resown.Temp);
  EXPECT_EQ(resown.Temp->name(), "Crop");

  MainTile& overRipe = tile(field, 2);
  overRipe.Seeding(PlantsName::Wheat);
  seconds(360 + 7);
  ASSERT_TRUE(overRipe.isGrow && overRipe.isRiped);
  overRipe.Seeding(PlantsName::Corn);
  EXPECT_FALSE(overRipe.isGrow);
  // The new crop is planted 360 s after the second seeding and has grown for 0.5 s, so its height
  // is about 0.6. Growth carried over from the ripe crop would break the limit of 1.
  seconds(360.5);
  ASSERT_TRUE(overRipe.Temp);
  EXPECT_FALSE(overRipe.isRiped) << "a crop sown over a ripe one grows from the start";
  EXPECT_LT(overRipe.Temp->transform().localScale().y, 1.0f);
}

// `steps` holds the ripening progress and survives both harvest and seeding. The first crop takes
// about 100 s to turn yellow, and the next one starts with that progress already complete.
TEST_F(TileLifecycle, RipeningCarriesOverToTheNextCropAndIdleTilesDoNoWork) {
  begin({levelOf({checkpoint({0, 0, 9}, true)})});
  CreateField& field = makeField(10);
  MainTile& t = tile(field, 0);
  auto working = [&] { return world.routines().runningCount(t); };

  EXPECT_EQ(working(), 0u) << "a bare tile";
  t.Seeding(PlantsName::Wheat);
  seconds(10);
  EXPECT_EQ(working(), 0u) << "seeded, waiting for its planting";
  // 10 + 350 + 3 s puts the tile 3 s past its planting, halfway through its growth.
  seconds(350 + 3);
  EXPECT_EQ(working(), 1u) << "growing";
  seconds(3 + 101);
  EXPECT_GE(t.steps, 1.0f);
  EXPECT_EQ(partColour(t), kYellow);
  EXPECT_EQ(working(), 0u) << "ripe and fully yellow: nothing changes any more";

  t.Harvesting();
  EXPECT_GE(t.steps, 1.0f) << "not cleared by the harvest";
  t.Seeding(PlantsName::Wheat);
  seconds(360 + 3);
  while (t.isSeeded) frame();
  EXPECT_EQ(partColour(t), kYellow) << "the second crop is yellow the frame it is grown";
  frame();
  EXPECT_EQ(working(), 0u);
  seconds(2);
  EXPECT_EQ(working(), 0u) << "the stubble does nothing either";
}

TEST_F(TileLifecycle, SavingWritesTheTileRecordUnderItsId) {
  begin({levelOf({checkpoint({0, 0, 9}, true)})});
  CreateField& field = makeField(2);
  MainTile& t = tile(field, 1);
  t.Ploughing();
  t.Seeding(PlantsName::Corn);
  // One second of growth leaves the tile seeded but not yet grown, so the record holds a height
  // strictly between planting and full.
  seconds(360 + 1);
  t.savingData();

  const std::string text = settings.getString("Tile0_1");
  // rfind with position 0 tests for a prefix. The text stops before the height's digits, which are
  // compared as a number once the record is read back.
  EXPECT_EQ(text.rfind(R"({"PlantIndex":2,"isPlough":true,"isSeeded":true,"isGrow":false,"isRiped":false,)"
                       R"("isHarvested":false,"PlantGrowth":)", 0), 0u)
      << text;
  EXPECT_NE(text.find(R"("PlantColor":{"r":0.2,"g":0.6,"b":0.2,"a":1.0},"ProductNames":1})"), std::string::npos) << text;
  // Get takes its key from this static name, so it has to be set before each read.
  DataHandler::dataName = "Tile0_1";
  const std::optional<MainTile::MaintileData> back = DataHandler::Get<MainTile::MaintileData>(settings);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->PlantGrowth, t.Temp->transform().localScale().y);
  EXPECT_EQ(back->ProductNames, ProductNames::Corn);

  tile(field, 0).savingData();
  DataHandler::dataName = "Tile0_0";
  EXPECT_EQ(DataHandler::Get<MainTile::MaintileData>(settings)->PlantColor, (engine::Color{0, 0, 0, 0}))
      << "no crop: zero growth and colour";
}

}  // namespace
}  // namespace fieldstest

// The tipping trailer's loads and stations in a physics world without gravity: a trailer body
// whose contact collider relays its trigger contacts to TriggerEnter and TriggerExit, as the
// template wires it, with a heap load and a counted load of ten objects, and station triggers it
// is moved in and out of. One physics step of 0.02 s per frame.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/cargo/TriggerDetector.h"
#include "game/cargo/kr_Kipper.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using Kind = kr_Kipper::typesEnum;

namespace {

constexpr double kStep = 0.02;
// Far from every station the tests place, so a trailer here touches none of them.
const glm::vec3 kAway{0, 0, -100};

// Tests choose a load with SetMaterial, move the trailer into a station and run steps. The contact
// collider's relay then calls the trailer by operation name, and the load's fill changes over the
// following steps. The poured grain tests call AddLoad and TakeLoad directly.
class Kipper : public ::testing::Test {
 protected:
  Kipper() {
    physics.setGravity(glm::vec3(0));
    Object& o = world.createObject("Trailer");
    o.transform().setPosition(kAway);
    o.addComponent<RigidBody>();
    trailer = &o.addComponent<kr_Kipper>();
    Object& contact = world.createObject("Trailler", &o.transform());
    contact.addComponent<BoxCollider>().size = {2, 0.3f, 3};
    auto& relay = contact.addComponent<TriggerDetector>();
    relay.Enter = {{trailer, "TriggerEnter", ""}};
    relay.Exit = {{trailer, "TriggerExit", ""}};

    heap = &world.createObject("Heap", &o.transform());
    // The y scale is the heap's fill, so the heap starts at 0.05 and not at zero. The uneven x and
    // z let a test notice if filling touched them.
    heap->transform().setLocalScale({1.5f, 0.05f, 2});
    heap->setActive(false);
    sacks = &world.createObject("Sacks", &o.transform());
    // Child order matters here, as a counted load shows its objects from the first child on.
    for (int i = 0; i < 10; ++i) world.createObject("Sack" + std::to_string(i), &sacks->transform()).setActive(false);
    sacks->setActive(false);
    trailer->scaleMaterials.resize(1);
    trailer->scaleMaterials[0].name = "Grain";
    trailer->scaleMaterials[0].parentTransfom = heap;
    trailer->countMaterials.resize(1);
    trailer->countMaterials[0].name = "Sacks";
    trailer->countMaterials[0].parentTransfom = sacks;
  }

  /// A station trigger tagged `tag` at `at`, where nothing else is.
  Object& station(const std::string& tag, glm::vec3 at) {
    Object& s = world.createObject(tag);
    s.setTag(tag);
    s.transform().setPosition(at);
    auto& box = s.addComponent<BoxCollider>();
    // Reaches 3 m from its centre along x and z. The trailer's contact box adds 1 m in x, so the
    // two overlap while their centres are less than 4 m apart in x.
    box.size = {6, 3, 6};
    box.isTrigger = true;
    return s;
  }
  // Moves the physics body itself. The quaternion has w first, so this one means no rotation.
  void moveTo(glm::vec3 at) { trailer->getComponent<RigidBody>()->teleport(at, glm::quat(1, 0, 0, 0)); }
  void seconds(double s) { world.runFrames(static_cast<int>(s / kStep + 0.5), kStep); }
  /// Seconds until `done` holds, stepping physics steps, up to a minute.
  template <class F>
  double secondsUntil(F done) {
    // The limit of 3000 steps is 60 s. If `done` never holds, 60 comes back and the caller's
    // comparison fails instead of the test hanging.
    int n = 0;
    while (!done() && n < 3000) {
      world.runFrames(1, kStep);
      ++n;
    }
    return n * kStep;
  }
  int shown() const {
    int n = 0;
    // Each object's own flag is counted, so a sack still counts while the Sacks parent is hidden.
    for (Transform* sack : sacks->transform().children()) n += sack->object().activeSelf();
    return n;
  }
  kr_Kipper::CountMaterial& counted() { return trailer->countMaterials[0]; }
  float heapFill() const { return heap->transform().localScale().y; }

  World world;
  PhysicsWorld physics{world};
  kr_Kipper* trailer = nullptr;
  Object* heap = nullptr;
  Object* sacks = nullptr;
};

class Capacity : public Kipper, public ::testing::WithParamInterface<float> {};

TEST_P(Capacity, ALoadFillsFromEmptyToFullInAHundredthOfItsCapacityInSeconds) {
  // Set before the first step, so the trailer runs with this capacity from the start. A capacity
  // of 1000 should take 10 s to fill and 500 should take 5 s.
  trailer->MaxStorage = GetParam();
  seconds(0.1);
  trailer->SetMaterial(Kind::Count, 0, false);
  station("LoadStation", {20, 0, 0});
  moveTo({20, 0, 0});
  EXPECT_NEAR(secondsUntil([&] { return trailer->IsFull; }), GetParam() / 100, 0.05);
  EXPECT_EQ(shown(), 10);
  EXPECT_FALSE(trailer->IsEmpty);
}

INSTANTIATE_TEST_SUITE_P(Kipper, Capacity, ::testing::Values(1000.0f, 500.0f));

TEST_F(Kipper, ACountedLoadShowsTheObjectsUpToItsFillTheFirstFromZero) {
  trailer->SetMaterial(Kind::Count, 0, false);
  struct Case {
    float fill;
    int shown;
  };
  // The counts follow the whole part of fill × 10, plus one, up to ten: 0.35 gives 3 + 1 = 4, 0.5
  // gives 5 + 1 = 6, and 1 stops at 10.
  for (const Case& c : {Case{0, 1}, Case{0.35f, 4}, Case{0.5f, 6}, Case{1, 10}}) {
    SCOPED_TRACE(c.fill);
    counted().value = c.fill;
    // With 0 as the second argument the fill stays put, so the call only refreshes what is shown
    // and returns whether the load is full. Remove likewise returns whether it is empty.
    EXPECT_EQ(counted().Add(trailer->speed, 0), c.fill == 1);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(counted().Remove(trailer->speed, 0), c.fill == 0);
    EXPECT_EQ(shown(), c.shown);
    // Objects 0 to shown - 1, in child order.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sacks->transform().child(i)->object().activeSelf(), i < c.shown) << i;
  }
  // Needed to hide the last object, because a fill of 0 still shows one.
  counted().EmptyMat();
  EXPECT_EQ(shown(), 0);
}

TEST_F(Kipper, APreloadedHeapEmptiesAtADropStationThroughHalfHeightAndThenHides) {
  seconds(0.1);
  trailer->SetMaterial(Kind::Scale, 0, true);
  EXPECT_FALSE(trailer->IsEmpty) << "a load shown full is not empty";
  EXPECT_EQ(heapFill(), 1);
  station("DropStation", {20, 0, 0});
  moveTo({20, 0, 0});
  // Emptying runs at a tenth of the load a second, so 5 s leave half. The tolerance of 0.003 is
  // about one and a half steps of 0.002.
  seconds(5);
  EXPECT_NEAR(heapFill(), 0.5f, 0.003f);
  EXPECT_TRUE(heap->activeSelf());
  // The heap keeps its own width and length while its height follows the fill.
  EXPECT_EQ(heap->transform().localScale().x, 1.5f);
  EXPECT_EQ(heap->transform().localScale().z, 2);
  // The extra 0.1 s gives the last steps room to reach zero and hide the heap.
  seconds(5.1);
  EXPECT_TRUE(trailer->IsEmpty);
  EXPECT_EQ(heapFill(), 0);
  EXPECT_FALSE(heap->activeSelf());
}

TEST_F(Kipper, TheHeapItStartsWithFillsVisiblyWithoutBeingSelected) {
  seconds(0.1);
  station("LoadStation", {20, 0, 0});
  moveTo({20, 0, 0});
  seconds(5);
  EXPECT_TRUE(heap->activeSelf());
  EXPECT_NEAR(heapFill(), 0.55f, 0.003f) << "from the template's own 0.05";
  EXPECT_EQ(heap->transform().localScale().x, 1.5f);
}

TEST_F(Kipper, LeavingAStationStopsAtOnceAndComingBackGoesOnFromThere) {
  seconds(0.1);
  trailer->SetMaterial(Kind::Count, 0, false);
  station("LoadStation", {20, 0, 0});
  // Twenty metres from the load station, so the trailer cannot touch both at once.
  station("Untagged", {40, 0, 0});
  moveTo({20, 0, 0});
  seconds(3);
  moveTo(kAway);
  // One step lets the exit reach the trailer. The fill is read only after it, as the value that
  // has to stay still.
  seconds(0.02);
  const float left = counted().value;
  EXPECT_NEAR(left, 0.3f, 0.005f);
  EXPECT_FALSE(trailer->isLoadStation);
  seconds(2);
  EXPECT_EQ(counted().value, left);
  // Another trigger is no station.
  moveTo({40, 0, 0});
  seconds(2);
  EXPECT_EQ(counted().value, left);
  moveTo({20, 0, 0});
  seconds(2);
  EXPECT_NEAR(counted().value, left + 0.2f, 0.005f);
}

TEST_F(Kipper, InALoadAndADropStationAtOnceItFillsAndEmptiesInTheSameStep) {
  seconds(0.1);
  trailer->SetMaterial(Kind::Count, 0, false);
  // The fill is set by hand, so the empty flag below has to be brought in line with it.
  counted().value = 0.5f;
  trailer->IsEmpty = false;
  station("LoadStation", {20, 0, 0});
  station("DropStation", {22, 0, 0});
  // The stations span x from 17 to 23 and from 19 to 25. The contact box spans 20 to 22, inside
  // both.
  moveTo({21, 0, 0});
  seconds(0.1);
  ASSERT_TRUE(trailer->isLoadStation && trailer->isDropStation);
  const float both = counted().value;
  seconds(2);
  EXPECT_NEAR(counted().value, both, 1e-5f);
  EXPECT_EQ(shown(), 6);
  // Out of the drop station only: one routine goes on filling.
  moveTo({17.5f, 0, 0});
  seconds(1);
  EXPECT_FALSE(trailer->isDropStation);
  EXPECT_NEAR(counted().value, both + 0.1f, 0.005f);
}

TEST_F(Kipper, AFullCountedLoadShowsEverythingAndSetMaterialMakesItFullAndNotEmpty) {
  counted().value = 0.2f;
  trailer->SetMaterial(Kind::Count, 0, false);
  // Only the objects change: ten are shown while the fill and the empty flag stay as they were.
  // SetMaterial with true, further down, is what sets the fill to 1 and clears the flag.
  counted().FullLoaded();
  EXPECT_EQ(shown(), 10);
  EXPECT_EQ(counted().value, 0.2f) << "showing everything leaves the fill as it was";
  EXPECT_TRUE(trailer->IsEmpty);

  seconds(0.1);
  trailer->SetMaterial(Kind::Count, 0, true);
  EXPECT_EQ(counted().value, 1);
  EXPECT_FALSE(trailer->IsEmpty);
  EXPECT_EQ(trailer->GetMaterialName(), "Sacks");
  // A load station leaves a pre-loaded trailer full rather than starting it again from one object.
  station("LoadStation", {20, 0, 0});
  moveTo({20, 0, 0});
  seconds(0.1);
  EXPECT_EQ(shown(), 10);
  EXPECT_TRUE(trailer->IsFull);
}

TEST_F(Kipper, AnEmptiedCountedLoadIsShownAgainWhenItFills) {
  seconds(0.1);
  trailer->SetMaterial(Kind::Count, 0, true);
  Object& drop = station("DropStation", {20, 0, 0});
  moveTo({20, 0, 0});
  seconds(10.1);
  EXPECT_TRUE(trailer->IsEmpty);
  EXPECT_FALSE(sacks->activeSelf());
  // The trailer leaves before the drop station is destroyed, so it gets its exit and is not left
  // emptying when the load station takes the same place.
  moveTo(kAway);
  seconds(0.1);
  world.destroy(drop);
  station("LoadStation", {20, 0, 0});
  moveTo({20, 0, 0});
  // A fill of about 0.25 shows three objects, and the parent hidden by the emptying must be
  // switched on again for them to be seen.
  seconds(2.5);
  EXPECT_TRUE(sacks->activeSelf());
  EXPECT_EQ(shown(), 3);
}

TEST_F(Kipper, AnObjectThatLeftTheLoadIsNoLongerShownOrHiddenByIt) {
  trailer->SetMaterial(Kind::Count, 0, true);
  Object& fallen = sacks->transform().child(9)->object();
  fallen.transform().setParent(nullptr, true);
  counted().EmptyMat();
  EXPECT_TRUE(fallen.activeSelf()) << "it lies where it fell";
  // Now the other way round: hidden by hand, the fallen object must stay hidden when the load
  // shows everything. Only the nine remaining children are counted.
  fallen.setActive(false);
  counted().FullLoaded();
  counted().value = 1;
  counted().Add(trailer->speed, 0);
  EXPECT_FALSE(fallen.activeSelf());
  EXPECT_EQ(shown(), 9);
}


TEST_F(Kipper, PouredGrainGoesIntoTheHeapOneProductAtATimeUpToItsCapacity) {
  seconds(0.1);
  // Selects the sacks first, so that AddLoad has to change the load type itself. Of a capacity of
  // 1000, 250 units make a fill of 0.25.
  trailer->SetMaterial(Kind::Count, 0, false);
  EXPECT_EQ(trailer->AddLoad(ProductNames::Wheat, 250), 250) << "an empty trailer switches to its heap";
  EXPECT_EQ(trailer->materialTypes, Kind::Scale);
  EXPECT_TRUE(heap->activeSelf());
  EXPECT_FLOAT_EQ(heapFill(), 0.25f);
  EXPECT_FLOAT_EQ(trailer->LoadAmount(), 250);
  EXPECT_EQ(trailer->LoadProduct(), ProductNames::Wheat);
  EXPECT_EQ(trailer->AddLoad(ProductNames::Corn, 100), 0) << "it holds wheat";
  // Room is left for 1000 - 250 = 750, so that is the amount returned and the other 150 are
  // refused.
  EXPECT_EQ(trailer->AddLoad(ProductNames::Wheat, 900), 750) << "only what fits";
  EXPECT_TRUE(trailer->IsFull);
  EXPECT_EQ(trailer->AddLoad(ProductNames::Wheat, 1), 0);

  // Tipped at a drop station it forgets the product and takes another.
  station("DropStation", {20, 0, 0});
  moveTo({20, 0, 0});
  seconds(10.1);
  ASSERT_TRUE(trailer->IsEmpty);
  EXPECT_EQ(trailer->LoadProduct(), ProductNames::Null);
  EXPECT_EQ(trailer->AddLoad(ProductNames::Corn, 10), 10);
}

TEST_F(Kipper, PouredGrainTakenOutLowersTheHeapAndTheWholeRestEmptiesIt) {
  seconds(0.1);
  trailer->AddLoad(ProductNames::Rice, 400);
  // Leaves 300 of 1000, a fill of 0.3. Asking for 500 next returns those 300 and also clears the
  // product and hides the heap.
  EXPECT_EQ(trailer->TakeLoad(100), 100);
  EXPECT_FLOAT_EQ(heapFill(), 0.3f);
  EXPECT_FALSE(trailer->IsEmpty);
  EXPECT_FLOAT_EQ(trailer->TakeLoad(500), 300) << "no more than it holds";
  EXPECT_TRUE(trailer->IsEmpty);
  EXPECT_EQ(trailer->LoadAmount(), 0);
  EXPECT_EQ(trailer->LoadProduct(), ProductNames::Null);
  EXPECT_FALSE(heap->activeSelf());
  EXPECT_EQ(trailer->TakeLoad(10), 0);
}

TEST_F(Kipper, ALoadOfTheScenesTakesNoPouredGrain) {
  seconds(0.1);
  trailer->SetMaterial(Kind::Scale, 0, true);
  // Cleared by hand so that the refusal cannot come from the full flag.
  trailer->IsFull = false;
  EXPECT_EQ(trailer->AddLoad(ProductNames::Wheat, 10), 0) << "a heap of no known product";
  trailer->SetMaterial(Kind::Count, 0, true);
  EXPECT_EQ(trailer->AddLoad(ProductNames::Wheat, 10), 0) << "sacks";
  EXPECT_EQ(trailer->TakeLoad(10), 0) << "nor gives any out";
  EXPECT_FALSE(trailer->IsEmpty);
}

}  // namespace

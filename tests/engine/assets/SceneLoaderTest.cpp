/*
 * Builds scenes and templates from JSON text and checks both the objects that come out and the
 * errors that are reported. A test first writes its files into the fixture's temporary folder,
 * because references to templates and asset files are checked against what is there, and then runs
 * a SceneLoader over the fixture's world and library. Built objects are reached through at and
 * lampAt, which throw on a wrong path, so a missing object fails the test instead of being
 * dereferenced. The last three tests go on to scenes loaded by the world itself, to the writer,
 * and to the library's textures.
 */
#include "AssetFixture.h"

#include "engine/assets/SceneFiles.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

using namespace engine;
using assettest::AssetTest;
using assettest::Lamp;
using testing::ElementsAre;

namespace {

constexpr const char* kFarm = R"({"objects": [
  {"name": "Farm", "tag": "Home", "layer": 3,
   "transform": {"position": {"x": 1, "y": 2, "z": 3}, "rotation": {"x": 0, "y": 90, "z": 0}, "scale": {"x": 2, "y": 2, "z": 2}},
   "children": [
     {"name": "Shed", "components": [
       {"type": "Lamp", "fields": {"brightness": 4, "tint": {"r": 1, "g": 0.5, "b": 0, "a": 1},
                                    "target": "Farm/Gate", "partner": "Farm/Yard:Lamp[1]", "chain": ["Farm", "Farm/Yard", null],
                                    "spare": "Cart", "sound": "sounds/horn.json"}},
       {"type": "Lamp", "enabled": false}
     ]},
     {"name": "Yard", "components": [{"type": "Lamp"}, {"type": "Lamp", "fields": {"brightness": 2}}]},
     {"name": "Gate", "transform": {"position": {"x": -1, "y": 0, "z": 0}}},
     {"name": "Hidden", "active": false, "components": [{"type": "Lamp"}],
      "children": [{"name": "Inner", "components": [{"type": "Lamp"}]}]}
   ]},
  {"name": "Kept", "keepOnLoad": true}
]})";

// Paths inside a template start with the template's own root name, whatever an instance is later
// called. The root Lamp gives no brightness, so it has the default 1 until an override sets it,
// while Wheel's is 0.5.
constexpr const char* kCart = R"({"name": "Cart", "transform": {"position": {"x": 0, "y": 1, "z": 0}},
  "components": [{"type": "Lamp", "fields": {"partner": "Cart/Wheel:Lamp", "target": "Cart/Axle"}}],
  "children": [
    {"name": "Wheel", "components": [{"type": "Lamp", "fields": {"target": "Cart/Axle", "brightness": 0.5}}]},
    {"name": "Axle"}
  ]})";

// True when each component differs by less than 1e-4, which leaves room for the rounding of
// rotations and scaled positions.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f))); }

}  // namespace

// Loads kFarm and follows each kind of entry into the world. Gate's expected place comes from its
// parent: local x of -1 times the scale 2 is -2 along the farm's right, which is +2 in world z,
// and (1, 2, 3) plus (0, 0, 2) gives (1, 2, 5).
TEST_F(AssetTest, SceneFileBuildsObjectsComponentsChildrenAndReferences) {
  write("scenes/Farm.json", kFarm);
  write("templates/Cart.json", kCart);
  std::filesystem::create_directories(dir_ / "sounds");
  write("sounds/horn.json", "{}");
  SceneLoader loader(world, library);
  const std::vector<Object*> roots = loader.loadScene("Farm");
  // The streamed text is evaluated only when the check fails, so front() is called only on a list
  // that has an error.
  EXPECT_THAT(loader.errors(), testing::IsEmpty()) << loader.errors().front().text();
  // Only top-level entries are returned, here Farm and Kept. The check has to stop the test, since
  // roots[0] is read next.
  ASSERT_EQ(roots.size(), 2u);

  Object& farm = at("Farm");
  EXPECT_EQ(roots[0], &farm);
  EXPECT_THAT(childNames(farm), ElementsAre("Shed", "Yard", "Gate", "Hidden"));
  EXPECT_EQ(farm.tag(), "Home");
  EXPECT_EQ(farm.layer(), 3);
  EXPECT_TRUE(near(farm.transform().eulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(near(farm.transform().lossyScale(), {2, 2, 2}));
  // One unit along the farm's right is two (scale) along world -Z (yawed 90 degrees clockwise).
  EXPECT_TRUE(near(at("Farm/Gate").transform().position(), {1, 2, 5}));

  Lamp& lamp = lampAt("Farm/Shed");
  EXPECT_EQ(lamp.brightness, 4);
  EXPECT_EQ(lamp.tint, (Color{1, 0.5f, 0, 1}));
  // The target comes later in the file, and still was there before any hook ran.
  EXPECT_EQ(lamp.target, &at("Farm/Gate"));
  EXPECT_TRUE(lamp.targetAtCreate);
  EXPECT_EQ(lamp.brightnessAtCreate, 4);
  EXPECT_EQ(lamp.partner, &lampAt("Farm/Yard", 1));
  ASSERT_EQ(lamp.chain.size(), 3u);
  EXPECT_EQ(lamp.chain[0], &farm);
  EXPECT_EQ(lamp.chain[1], &at("Farm/Yard"));
  // A null in a list stays as an empty reference in its place, which is why the chain still has
  // three elements.
  EXPECT_FALSE(lamp.chain[2]);
  EXPECT_EQ(lamp.spare.name, "Cart");
  EXPECT_EQ(lamp.sound.path, "sounds/horn.json");
  EXPECT_EQ(lamp.enables, 1);

  // The second Lamp entry has "enabled": false, so it exists as a component but its onEnable has
  // not run.
  Lamp& off = lampAt("Farm/Shed", 1);
  EXPECT_FALSE(off.enabled());
  EXPECT_EQ(off.enables, 0);
  // Inactive objects are built with their components created, but nothing under them enabled.
  EXPECT_FALSE(at("Farm/Hidden").activeSelf());
  EXPECT_FALSE(at("Farm/Hidden/Inner").activeInHierarchy());
  EXPECT_TRUE(lampAt("Farm/Hidden/Inner").created());
  EXPECT_EQ(lampAt("Farm/Hidden/Inner").enables, 0);
  // keepOnLoad in the file shows up as the scene the object belongs to, not as a flag on the
  // object.
  EXPECT_TRUE(at("Kept").scene()->keptAcrossLoads());
}

// Places one template three times in one scene, with overrides, plain, and through a variant, and
// checks that overrides merge member by member and that each instance's references stay within it.
// For the position, the template's (0, 1, 0) with only x overridden to 5 becomes (5, 1, 0).
TEST_F(AssetTest, TemplateInstancesTakeOverridesAndKeepTheirOwnReferences) {
  write("templates/Cart.json", kCart);
  // A variant: a template that is an instance of another with overrides.
  write("templates/BigCart.json", R"({"template": "Cart", "overrides": {"name": "BigCart",
      "transform": {"scale": {"x": 2, "y": 2, "z": 2}}, "components": {"Lamp": {"brightness": 9}}}})");
  SceneLoader loader(world, library);
  // Child overrides are keyed by the name in the template, so "Axle" finds the part that the same
  // entry renames to RearAxle. Driver, outside the instances, has to use the new name. The text is
  // handed over directly, and no scenes/Yard.json is written.
  loader.loadSceneText(R"({"objects": [
    {"name": "Yard", "children": [
      {"template": "Cart", "overrides": {
        "name": "CartA",
        "transform": {"position": {"x": 5}},
        "components": {"Lamp": {"brightness": 3}},
        "children": {"Axle": {"name": "RearAxle", "tag": "Axle"}, "Wheel": {"components": {"Lamp": {"tint": {"g": 0}}}}}}},
      {"template": "Cart"},
      {"template": "BigCart"}
    ]},
    {"name": "Driver", "components": [{"type": "Lamp", "fields": {"target": "Yard/CartA/RearAxle", "partner": "Yard/Cart/Wheel:Lamp"}}]}
  ]})",
                         "scenes/Yard.json");
  ASSERT_THAT(loader.errors(), testing::IsEmpty()) << loader.errors().front().text();
  EXPECT_THAT(childNames(at("Yard")), ElementsAre("CartA", "Cart", "BigCart"));

  // Overridden members change; the template's others stay, and hooks see the overridden values.
  EXPECT_EQ(at("Yard/CartA").transform().localPosition(), glm::vec3(5, 1, 0));
  EXPECT_EQ(lampAt("Yard/CartA").brightness, 3);
  EXPECT_EQ(lampAt("Yard/CartA").brightnessAtCreate, 3);
  EXPECT_EQ(lampAt("Yard/CartA/Wheel").brightness, 0.5f);
  // Only g was overridden, so r, b and a keep the default 1.
  EXPECT_EQ(lampAt("Yard/CartA/Wheel").tint, (Color{1, 0, 1, 1}));
  EXPECT_EQ(at("Yard/CartA/RearAxle").tag(), "Axle");

  // The template's own references point into each copy, renamed parts included.
  EXPECT_EQ(lampAt("Yard/CartA/Wheel").target, &at("Yard/CartA/RearAxle"));
  EXPECT_EQ(lampAt("Yard/CartA").partner, &lampAt("Yard/CartA/Wheel"));
  EXPECT_EQ(lampAt("Yard/Cart/Wheel").target, &at("Yard/Cart/Axle"));
  EXPECT_EQ(lampAt("Yard/Cart").partner, &lampAt("Yard/Cart/Wheel"));
  // The template says "Cart/Axle", yet this instance's root is called BigCart: the first part of
  // the path stands for the instance root, not for an object of that name.
  EXPECT_EQ(lampAt("Yard/BigCart/Wheel").target, &at("Yard/BigCart/Axle"));
  EXPECT_EQ(lampAt("Yard/BigCart").brightness, 9);
  EXPECT_EQ(at("Yard/BigCart").transform().localScale(), glm::vec3(2));

  // The placing file reaches into its instances by the names they have there.
  EXPECT_EQ(lampAt("Driver").target, &at("Yard/CartA/RearAxle"));
  EXPECT_EQ(lampAt("Driver").partner, &lampAt("Yard/Cart/Wheel"));
}

// One broken scene holds many separate mistakes, and each must give its own error without stopping
// the rest. Entries are numbered from zero: the Ghost instance is children[2] and the bare 42 is
// children[6], and both are reported by position because they have no object name to show.
TEST_F(AssetTest, ProblemsNameFileObjectAndFieldWhileTheRestStillLoads) {
  write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Lamp", "fields": {"brightness": true}}]})");
  write("scenes/Broken.json", R"({"objects": [
    {"name": "Farm", "children": [
      {"name": "Shed", "tag": 5, "components": [
        {"type": "Lamp", "fields": {"brightness": "bright", "tint": {"r": 0.25}, "brigthness": 2, "target": "Farm/Nowhere",
                                     "spare": "Ghost", "sound": "sounds/none.json", "chain": ["Farm/Gate", 3]}},
        {"type": "Lmap"},
        {"fields": {}},
        {"type": "Lantern"}
      ]},
      {"name": "Gate", "transform": {"positon": {"x": 1}}},
      {"template": "Ghost"},
      {"template": "Bad", "overrides": {"children": {"Nope": {}}}},
      {"name": "Field", "componets": []},
      {"name": "Good", "components": [{"type": "Lamp", "fields": {"brightness": 7, "partner": "Farm/Gate:Lamp"}}]},
      42
    ]}
  ]})");
  // The capture must exist before the load, because the errors are logged while loading and are
  // compared with the log below.
  LogCapture log;
  SceneLoader loader(world, library);
  loader.loadScene("Broken");

  const std::string file = path("scenes/Broken.json");
  std::vector<std::string> texts;
  for (const LoadError& e : loader.errors()) texts.push_back(e.text());
  // The match is exact in number but not in order, so an extra error fails the test just as a
  // missing one does. An error from a template names the template's file first and then the place
  // in the scene where it was put. A near miss such as 'Lmap' gets a suggestion, while 'Lantern'
  // is only called not registered.
  EXPECT_THAT(texts, testing::UnorderedElementsAre(
                         file + ": Farm/Shed: tag: expected a string, got 5",
                         file + ": Farm/Shed: components[1]: unknown component type 'Lmap' (did you mean 'Lamp'?)",
                         file + ": Farm/Shed: components[3]: unknown component type 'Lantern' (not registered)",
                         file + ": Farm/Shed: components[2]: missing \"type\"",
                         file + ": Farm/Gate: transform: unknown member 'positon' (engine::TransformFields has position, rotation, scale)",
                         file + ": Farm/children[2]: template: no template named 'Ghost' (no file " + path("templates/Ghost.json") + ")",
                         file + ": Farm/Bad: overrides.children.Nope: no child at this path in the template",
                         file + ": Farm/Field: componets: unknown member (an object has name, tag, layer, active, keepOnLoad, transform, components, children)",
                         file + ": Farm/children[6]: expected an object entry, got 42",
                         file + ": Farm/Shed: Lamp.brightness: expected a number, got \"bright\"",
                         file + ": Farm/Shed: Lamp.brigthness: no such field (Lamp has brightness, tint, target, partner, chain, spare, sound)",
                         file + ": Farm/Shed: Lamp.target: no object at path 'Farm/Nowhere'",
                         file + ": Farm/Shed: Lamp.spare: no template named 'Ghost'",
                         file + ": Farm/Shed: Lamp.sound: no asset file 'sounds/none.json'",
                         file + ": Farm/Shed: Lamp.chain[1]: expected an object path or null, got 3",
                         file + ": Farm/Good: Lamp.partner: no Lamp component on 'Farm/Gate'",
                         path("templates/Bad.json") + ": Bad: Lamp.brightness: expected a number, got true (in the template placed at " +
                             file + ": Farm/children[3])"));
  for (const std::string& t : texts) EXPECT_TRUE(log.contains(t, LogLevel::Error)) << t;

  // Everything that was right is there, down to single fields next to bad ones.
  EXPECT_THAT(childNames(at("Farm")), ElementsAre("Shed", "Gate", "Bad", "Field", "Good"));
  EXPECT_EQ(lampAt("Farm/Shed").tint.r, 0.25f);
  // A value of the wrong type leaves the field at its default, here 1, while tint.r from the same
  // entry is applied.
  EXPECT_EQ(lampAt("Farm/Shed").brightness, 1);
  EXPECT_EQ(lampAt("Farm/Good").brightness, 7);
  EXPECT_EQ(lampAt("Farm/Bad").brightness, 1);
  // Of the four component entries only the first names a known type. The other three add nothing.
  EXPECT_EQ(at("Farm/Shed").getComponents<Lamp>().size(), 1u);
}

// Covers files that fail as a whole, as opposed to files with single bad entries: they give no
// roots and leave the world without objects.
TEST_F(AssetTest, AFileThatCannotBeReadBuildsNothingAndSaysWhy) {
  // The fragments are compared by index, so they must be listed in the order in which the loader
  // reports them.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> errors;  // fragments, one per expected error
  };
  // In "Syntax" the first comma after "A" is character 26 and the second, which cannot be parsed,
  // is 27. "Deep" opens 100000 brackets and closes none, and must be turned down for its depth and
  // not for its missing end. "Misnamed" gives two errors, one for the unknown member and one for
  // the "objects" that is therefore missing.
  const Case cases[] = {
      {"Syntax", R"({"objects": [{"name": "A",, }]})", {"parse error at line 1, column 27"}},
      {"Deep", R"({"objects": )" + std::string(100000, '['), {"nested deeper than 64 levels"}},
      {"List", "[]", {R"(expected an object with "objects": [...], got an array)"}},
      {"Shape", R"({"objects": {}})", {"objects: expected an array of object entries, got an object"}},
      {"Misnamed", R"({"object": []})", {"object: unknown member", "objects: missing"}},
  };
  for (const Case& c : cases) {
    write(std::string("scenes/") + c.name + ".json", c.text);
    // Each case has its own loader, so the error count belongs to that case alone.
    SceneLoader loader(world, library);
    EXPECT_THAT(loader.loadScene(c.name), testing::IsEmpty()) << c.name;
    // Must stop the test on a mismatch, because the loop below indexes errors() by the expected
    // count.
    ASSERT_EQ(loader.errors().size(), c.errors.size()) << c.name;
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
      EXPECT_THAT(loader.errors()[i].text(), testing::StartsWith(path(std::string("scenes/") + c.name + ".json"))) << c.name;
      EXPECT_THAT(loader.errors()[i].text(), testing::HasSubstr(c.errors[i])) << c.name;
    }
  }
  SceneLoader loader(world, library);
  loader.loadScene("Absent");
  ASSERT_EQ(loader.errors().size(), 1u);
  EXPECT_EQ(loader.errors()[0].text(), path("scenes/Absent.json") + ": cannot open the file");
  // The world is shared by all the cases, so this one check covers every load above.
  EXPECT_TRUE(world.objects().empty());
}

// A contains B and B contains A. Loading A builds A and then B, and the second A is refused
// because it is already being built, which leaves B without children. The outer objects are kept,
// there is a single error, and it spells out the chain.
TEST_F(AssetTest, TemplatesThatContainThemselvesAreStopped) {
  write("templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})");
  write("templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})");
  SceneLoader loader(world, library);
  Object* a = loader.loadTemplate("A");
  ASSERT_NE(a, nullptr);
  EXPECT_THAT(childNames(*a), ElementsAre("B"));
  EXPECT_TRUE(at("A/B").transform().children().empty());
  ASSERT_EQ(loader.errors().size(), 1u);
  EXPECT_THAT(loader.errors()[0].text(), testing::HasSubstr("B/children[0]: template: template 'A' contains itself (A -> B -> A)"));
}

TEST_F(AssetTest, SceneFilesBecomeWorldScenesThatLoadByName) {
  write("scenes/Farm.json", R"({"objects": [{"name": "Barn", "components": [{"type": "Lamp"}]}]})");
  write("scenes/Market.json", R"({"objects": [{"name": "Stall"}]})");
  write("scenes/notes.txt", "not a scene");
  // Two, although the folder has three files: notes.txt is not taken for a scene.
  EXPECT_EQ(registerSceneFiles(world), 2);
  EXPECT_THAT(world.sceneNames(), testing::IsSupersetOf({"Farm", "Market"}));

  // After the first frame the scene is active and its lamp enabled but not yet started. Starting
  // takes a second frame, so the two frames are checked separately.
  world.loadScene("Farm");
  world.frame(1.0 / 60);
  EXPECT_EQ(world.activeScene().name(), "Farm");
  Lamp& lamp = lampAt("Barn");
  EXPECT_EQ(lamp.enables, 1);
  EXPECT_FALSE(lamp.started());
  world.frame(1.0 / 60);
  EXPECT_TRUE(lamp.started());

  // Edits to the file show at the next load.
  write("scenes/Market.json", R"({"objects": [{"name": "Stall"}, {"name": "Cart"}]})");
  // The file was rewritten after registerSceneFiles ran, so finding Cart shows that the text is
  // read at each load and not held from registration. Barn is gone because the new scene replaced
  // the old one.
  world.loadScene("Market");
  world.frame(1.0 / 60);
  EXPECT_EQ(world.findPath("Barn"), nullptr);
  EXPECT_NE(world.findPath("Cart"), nullptr);
}

// Load, write, load into a second world and write again: the two written results must be equal.
// Comparing written with written, and not with kFarm, leaves the writer free to phrase things
// differently from the hand-made text.
TEST_F(AssetTest, AWrittenSceneLoadsBackToTheSameScene) {
  write("templates/Cart.json", kCart);
  std::filesystem::create_directories(dir_ / "sounds");
  write("sounds/horn.json", "{}");
  SceneLoader(world, library).loadSceneText(kFarm, "Farm.json");
  const Json written = writeScene(world, library.components());
  // References are written back as paths from the root, with an index where an object has more
  // than one Lamp.
  EXPECT_EQ(written["objects"][0]["children"][0]["components"][0]["fields"]["target"], "Farm/Gate");
  EXPECT_EQ(written["objects"][0]["children"][0]["components"][0]["fields"]["partner"], "Farm/Yard:Lamp[1]");

  // This world borrows the fixture's library. As a local it is destroyed before the fixture's
  // members, so the library outlives it.
  World again;
  again.addSubsystem(library);
  SceneLoader loader(again, library);
  loader.loadSceneText(dumpJson(written, 2), "written");
  EXPECT_THAT(loader.errors(), testing::IsEmpty());
  EXPECT_EQ(writeScene(again, library.components()), written);
}

// A texture name becomes a path by adding the textures folder in front and .png behind, so
// "icons/red" is textures/icons/red.png. The checks compare pointers, not pixels, to show that
// users share one object.
TEST_F(AssetTest, PicturesAreReadOnceSharedByTheirUsersAndBadNamesAreRefused) {
  std::filesystem::create_directories(dir_ / "textures/icons");
  Texture red(2, 1, {1, 0, 0, 1});
  ASSERT_TRUE(red.savePng(path("textures/icons/red.png")));
  write("textures/broken.png", "not a picture");

  std::shared_ptr<Texture> first = library.texture("icons/red");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 2);
  EXPECT_EQ(first->getPixelBytes(1, 0), (Texture::Bytes{255, 0, 0, 255}));
  EXPECT_EQ(library.texture("icons/red"), first) << "one texture for every user";

  LogCapture log;
  // Four ways to fail: no such file, a file that is not a picture, a relative name that climbs out
  // of the asset folder, and an absolute one. Each gives null.
  const std::vector<const char*> bad{"missing", "broken", "../../scenes/x", "/etc/x"};
  for (const char* name : bad) EXPECT_EQ(library.texture(name), nullptr) << name;
  // Taken after the first round of failures. The second round asks for the same names again and
  // must add no lines.
  const std::size_t reported = log.lines().size();
  for (const char* name : bad) EXPECT_EQ(library.texture(name), nullptr) << name;
  EXPECT_EQ(log.lines().size(), reported) << "each bad name is reported once";
  EXPECT_TRUE(log.contains("no asset file 'textures/missing.png'", LogLevel::Warning));
  EXPECT_TRUE(log.contains("stay inside it: 'textures/../../scenes/x.png'", LogLevel::Warning));
  EXPECT_EQ(library.textureAt("textures/icons/red.png"), first) << "by name or by path, one texture";
  EXPECT_TRUE(log.contains("picture 'textures/broken.png' cannot be read", LogLevel::Warning));
}

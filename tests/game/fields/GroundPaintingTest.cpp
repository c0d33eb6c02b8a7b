// Painting worked ground: painters over vertex-coloured surfaces with the strict radius test,
// the vertex index answering exactly as a scan of every vertex would, surfaces coloured before
// run time, and the texture painter's blocks, edges and restore.

#include "game/gameplay/GameplayFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/fields/kr_Painter.h"
#include "game/fields/kr_Painter2.h"
#include "game/fields/kr_Surface.h"

#include <glm/gtx/norm.hpp>

#include <cmath>
#include <random>

namespace fieldstest {
namespace {

// Checks two ways of painting worked ground, each with its own fixture. Here a kr_Painter2 stands
// above a kr_Surface; a frame lets it colour the vertices within its radius, and the tests compare
// the surface's own colours with those the mesh draws. Some tests call ColorModification directly
// with a world point and a squared radius. The second fixture has a kr_Painter write blocks of
// pixels into a live texture and restore them when it is disabled.
class GroundPainting : public gameplaytest::GameplayTest {
 protected:
  /// A 2 x 2 ground with vertices 1 apart (the middle one at the origin) and its top at y = 0.
  kr_Surface& ground(const std::string& name, bool coloured) {
    engine::Object& o = world.createObject(name);
    // Two segments each way give 3 x 3 = 9 vertices, the count the colour lists below must match.
    o.addComponent<engine::MeshRenderer>().meshShape = engine::MeshShape::plane(2, 2, 2, 2);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = {2, 0.04f, 2};
    // Half the box's thickness of 0.04 lies below its centre and half above, so a centre at -0.02
    // puts its top at y = 0, level with the vertices.
    box.center = {0, -0.02f, 0};
    auto& surface = o.addComponent<kr_Surface>();
    // Gives the surface one colour per vertex. Without colours of its own it is left unpainted.
    if (coloured) surface.ChangeWholeColor({0, 0, 0, 0});
    return surface;
  }
  kr_Painter2& painter(glm::vec3 at, kr_Painter2::ColorSelection colour, float radius = 0.1f) {
    engine::Object& o = world.createObject("Painter");
    o.transform().setPosition(at);
    auto& p = o.addComponent<kr_Painter2>();
    p.color = colour;
    p.Radius = radius;
    return p;
  }
  // Returns the vertex count when no vertex sits exactly at the origin, so callers that index with
  // the result can check it first.
  static std::size_t middle(const kr_Surface& s) {
    for (std::size_t i = 0; i < s.vertices.size(); ++i) {
      if (s.vertices[i] == glm::vec3(0)) return i;
    }
    return s.vertices.size();
  }
  static glm::vec4 drawn(kr_Surface& s, std::size_t i) {
    const auto& colours = s.getComponent<engine::MeshRenderer>()->mesh()->effectiveColours();
    // A mesh without a colour for this vertex counts as white.
    return i < colours.size() ? colours[i] : glm::vec4(1);
  }
};

// The painter stands 1 above the ground, ten times its radius, and still paints, so its height
// does not count towards the distance.
TEST_F(GroundPainting, APainterPaintsVerticesStrictlyInsideItsRadius) {
  begin({levelOf({checkpoint({0, 0, 30}, true)})});
  struct Case {
    const char* what;
    float offset;
    bool painted;
  };
  // The middle case decides between < and <=: a vertex exactly 0.1 away stays unpainted.
  const Case cases[] = {
      {"0.05 from the vertex", 0.05f, true},
      {"exactly the radius away", 0.1f, false},
      {"further", 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kr_Surface& s = ground(std::string("Ground") + c.what, true);
    s.transform().setPosition({0, 0, 0});
    kr_Painter2& p = painter({c.offset, 1, 0}, kr_Painter2::ColorSelection::Red);
    frame();
    const std::size_t v = middle(s);
    ASSERT_LT(v, s.vertices.size());
    EXPECT_EQ(s.colors[v], (engine::Color{c.painted ? 1.0f : 0.0f, 0, 0, 0}));
    EXPECT_EQ(drawn(s, v), glm::vec4(c.painted ? 1 : 0, 0, 0, 0)) << "the mesh shows what the surface holds";
    // The other vertices are at least 0.7 from each painter position, far outside the radius of
    // 0.1.
    for (std::size_t i = 0; i < s.colors.size(); ++i) {
      if (i == v) continue;
      EXPECT_EQ(s.colors[i], (engine::Color{0, 0, 0, 0})) << "vertex " << i;
    }
    // The next case puts its ground and painter in the same place, so this pair has to be gone
    // first.
    world.destroy(p.object());
    world.destroy(s.object());
    frame();
  }
}

TEST_F(GroundPainting, BaseClearsPaintAndWholeColoursReplaceIt) {
  begin({levelOf({checkpoint({0, 0, 30}, true)})});
  kr_Surface& s = ground("Ground", true);
  kr_Painter2& red = painter({0.02f, 1, 0}, kr_Painter2::ColorSelection::Red);
  frame();
  const std::size_t v = middle(s);
  ASSERT_EQ(s.colors[v], (engine::Color{1, 0, 0, 0}));
  // With red switched off, Base alone reaches the vertex and the result does not depend on which
  // painter runs last.
  red.object().setActive(false);
  painter({0, 1, 0.03f}, kr_Painter2::ColorSelection::Base);
  frame();
  EXPECT_EQ(s.colors[v], (engine::Color{0, 0, 0, 0})) << "Base paints (0, 0, 0, 0)";

  red.object().setActive(true);
  frame();
  // No frame runs between this call and the checks, so the new colour has to reach the mesh within
  // the call itself.
  s.ChangeWholeColor({0, 1, 0, 0});
  for (const engine::Color& c : s.colors) EXPECT_EQ(c, (engine::Color{0, 1, 0, 0}));
  EXPECT_EQ(drawn(s, v), glm::vec4(0, 1, 0, 0));
}

TEST_F(GroundPainting, OnlySurfacesThatHoldTheirColoursArePainted) {
  begin({levelOf({checkpoint({0, 0, 30}, true)})});
  kr_Surface& plain = ground("Plain", false);
  // Directly above the middle vertex, at distance zero across the ground, so only the missing
  // colours can keep it from being painted.
  painter({0, 1, 0}, kr_Painter2::ColorSelection::Green);
  frame();
  EXPECT_TRUE(plain.colors.empty()) << "never coloured: unchanged";
  EXPECT_TRUE(plain.getComponent<engine::MeshRenderer>()->mesh()->colours().empty());

  // Colours given before run time (as a scene file gives them) paint from the first step.
  engine::LogCapture log;
  for (auto [name, count] : {std::pair{"Given", 9}, std::pair{"Mismatched", 5}}) {
    kr_Surface& s = ground(name, false);
    s.transform().setPosition({10, 0, 0});
    s.colors.assign(static_cast<std::size_t>(count), engine::Color{0, 0, 1, 0});
    // The mismatched ground is switched off before its first frame, so its colour count is checked
    // only when it is activated further down.
    s.object().setActive(std::string(name) == "Given");
    frame();
  }
  kr_Surface& given = *world.findPath("Given")->getComponent<kr_Surface>();
  painter({10, 1, 0}, kr_Painter2::ColorSelection::Red);
  frame();
  // middle() compares local positions, so it still finds the vertex although the ground stands at
  // x = 10.
  EXPECT_EQ(given.colors[middle(given)], (engine::Color{1, 0, 0, 0}));
  EXPECT_EQ(drawn(given, 0), glm::vec4(0, 0, 1, 0)) << "the given colours show";

  // Both grounds lie in the same place under the same painter; taking this one away leaves the
  // mismatched one alone beneath it.
  given.object().setActive(false);
  kr_Surface& mismatched = *world.findPath("Mismatched")->getComponent<kr_Surface>();
  mismatched.object().setActive(true);
  frame();
  EXPECT_TRUE(log.contains("5 colours for 9 vertices", engine::LogLevel::Error));
  EXPECT_TRUE(mismatched.colors.empty()) << "it stays unpainted";
}

TEST_F(GroundPainting, TheVertexIndexPaintsExactlyWhatTestingEveryVertexWould) {
  begin({levelOf({checkpoint({0, 0, 30}, true)})});
  // The fixed seed repeats the same points and queries on each run with a given library, so a
  // failure can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> along(-5, 5), height(-0.3f, 0.3f);
  std::vector<glm::vec3> positions;
  for (int i = 0; i < 3000; ++i) positions.push_back({along(random), height(random), along(random)});
  // Two vertices in one spot must both be painted, and one at the very corner of the range must
  // not drop out of the index.
  positions.insert(positions.end(), {glm::vec3(1, 0, 1), glm::vec3(1, 0, 1), glm::vec3(5, 0, -5)});  // twins, a corner
  engine::Mesh mesh;
  mesh.setPositions(positions);

  engine::Object& o = world.createObject("Jittered");
  o.transform().setPosition({3, 0.5f, -2});
  o.transform().setEulerAngles({0, 30, 0});
  // Rotation and unequal scales make world and local space differ, so a query that skipped the
  // conversion to local space would pick other vertices.
  o.transform().setLocalScale({2, 1, 0.5f});
  o.addComponent<engine::MeshRenderer>().setMesh(std::make_shared<engine::Mesh>(mesh));
  auto& s = o.addComponent<kr_Surface>();

  std::uniform_real_distribution<float> spread(-20, 20), radius(0, 3);
  std::vector<std::pair<glm::vec3, float>> queries;
  // Points run to 20 either way, beyond the patch, so the queries include misses as well as
  // partial and wide hits.
  for (int i = 0; i < 300; ++i) queries.push_back({{spread(random), spread(random) * 0.05f, spread(random)}, radius(random)});
  // Radius 0 paints nothing, even at distance zero, because the test is strict. The huge and
  // infinite radii take in every vertex, and a NaN in the point or the radius takes in none, since
  // comparisons with NaN are false.
  queries.push_back({{3, 0.5f, -2}, 0});
  queries.push_back({{3, 0.5f, -2}, 1e6f});
  queries.push_back({{3, 0.5f, -2}, INFINITY});
  queries.push_back({{NAN, 0, 0}, 1});
  queries.push_back({{3, 0.5f, -2}, NAN});
  for (const auto& [point, r] : queries) {
    // Wipes the previous query's paint, so each comparison sees one query alone.
    s.ChangeWholeColor({0, 0, 0, 0});
    s.ColorModification(point, r * r, {1, 1, 1, 1});
    // The reference answer measures in local space without scaling the radius: r counts in the
    // mesh's own units, whatever the object's scale.
    const glm::vec3 local = o.transform().inverseTransformPoint(point);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const bool inside = r * r > glm::distance2(positions[i], local);
      ASSERT_EQ(s.colors[i].r == 1, inside) << "vertex " << i << " for a query at " << point.x << ", " << point.z
                                           << " with radius " << r;
    }
  }
}

TEST_F(GroundPainting, SavedColoursAreAnArrayUnderTheSurfacesId) {
  kr_Surface& s = ground("Ground", true);
  s.Tile_ID = "Field0Ground";
  // 0.25 is the squared radius, so the reach is 0.5 and only the middle of the vertices, which lie
  // 1 apart, turns red. The first array entry therefore stays zero.
  s.ColorModification({0, 0, 0}, 0.25f, {1, 0, 0, 0});
  s.SaveData();
  const std::string text = settings.getString("Field0Ground");
  EXPECT_EQ(text.rfind(R"({"_list":[{"r":0.0,"g":0.0,"b":0.0,"a":0.0},)", 0), 0u) << text;
  EXPECT_NE(text.find(R"({"r":1.0,"g":0.0,"b":0.0,"a":0.0})"), std::string::npos);
}

// A board with a 256 x 256 grey texture. The constructor begins the level and runs one frame, so a
// test finds the painter already holding its texture.
class TexturePainting : public gameplaytest::GameplayTest {
 protected:
  TexturePainting() {
    begin({levelOf({checkpoint({0, 0, 30}, true)})});
    engine::Object& o = world.createObject("Board");
    renderer = &o.addComponent<engine::MeshRenderer>();
    renderer->meshShape = engine::MeshShape::plane(1, 1);
    // Grey keeps the red byte well below 255, so redColumns can tell painted pixels by that byte
    // alone.
    renderer->material().texture = std::make_shared<engine::Texture>(256, 256, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    painter = &o.addComponent<kr_Painter>();
    frame();
  }
  /// Which columns of row `y` are red.
  std::vector<int> redColumns(int y) const {
    std::vector<int> out;
    for (int x = 0; x < 256; ++x) {
      if (painter->texture->getPixelBytes(x, y)[0] == 255) out.push_back(x);
    }
    return out;
  }
  // Both ends are included: range(1, 4) is 1, 2, 3, 4.
  static std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
  }

  engine::MeshRenderer* renderer = nullptr;
  kr_Painter* painter = nullptr;
  // One colour for each texel, more than any block here needs; a block of side 16 takes 256.
  const std::vector<engine::Color> red = std::vector<engine::Color>(256 * 256, engine::Color{1, 0, 0, 1});
};

TEST_F(TexturePainting, FourBlocksCentredOnTheHitAndBlocksPastAnEdgeLeftOut) {
  ASSERT_TRUE(painter->texture);
  EXPECT_EQ(painter->texture, renderer->material().texture) << "the live texture itself";
  // 0.5 x 256 = 128. Blocks of side 4 on both sides of that pixel cover 124 to 127 and 128 to 131,
  // in columns and rows alike.
  painter->ChangePixelColor({0.5f, 0.5f}, 4, red);
  for (int y : {124, 127, 128, 131}) EXPECT_EQ(redColumns(y), range(124, 131)) << "row " << y;
  for (int y : {123, 132}) EXPECT_TRUE(redColumns(y).empty()) << "row " << y;

  // The hit falls on column 1, row 255. The left blocks would start at column -3 and the others in
  // row 255 would end at 258, so they are dropped whole, not clipped. That leaves columns 1 to 4
  // in rows 251 to 254.
  painter->ChangePixelColor({0.005f, 0.999f}, 4, red);
  EXPECT_EQ(redColumns(254), range(1, 4)) << "the block left of x = 1 would cross the edge";
  EXPECT_TRUE(redColumns(255).empty()) << "the block below row 255 would cross the edge";
  EXPECT_EQ(redColumns(251), range(1, 4));

  // A block of side 4 needs 16 colours and gets 15. The hit is at row 64, which the earlier calls
  // did not touch, so any red there would come from this one.
  painter->ChangePixelColor({0.25f, 0.25f}, 4, std::vector<engine::Color>(15, engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(redColumns(64).empty()) << "fewer colours than a block holds: nothing";
}

TEST_F(TexturePainting, DisablingPutsBackEveryStartUpPixel) {
  // A copy, not a reference, since the painting below changes the live texture's bytes.
  const std::vector<std::uint8_t> before = painter->texture->bytes();
  painter->ChangePixelColor({0.5f, 0.5f}, 16, red);
  painter->ChangePixelColor({0.1f, 0.9f}, 8, red);
  // Without a real change here, the comparison after disabling would pass even if nothing were
  // restored.
  ASSERT_NE(painter->texture->bytes(), before);
  // Taken after the painting, so a higher number later can only come from the restore.
  const auto revision = painter->texture->revision();
  painter->setEnabled(false);
  EXPECT_EQ(painter->texture->bytes(), before);
  EXPECT_GT(painter->texture->revision(), revision) << "applied for the renderer";
}

}  // namespace
}  // namespace fieldstest

/*
 * Runs frames through a NullRenderer and checks what it recorded, so batching, counting and misuse
 * handling are tested by comparing lists and numbers. A frame opens with begin(), takes meshes,
 * particles and quads, and closes with end(), after which the tests read lastFrame() and stats().
 * A target view nests inside a frame between beginTarget() and endTarget() and keeps its own list.
 * Recorded entries hold the addresses of materials and textures, so those objects must live until
 * the checks are done. The first test covers copying a Material and needs no renderer.
 */
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// A copied shared_ptr names the same Material, while clone() makes a second Material whose texture
// pointer still leads to the same Texture.
TEST(Material, CloneIsIndependentButSharesTheTexture) {
  auto shared = std::make_shared<Material>();
  shared->colour = {1, 0, 0, 1};
  shared->texture = std::make_shared<Texture>(2, 2);
  shared->shader = Material::Shader::Unlit;
  std::shared_ptr<Material> alsoShared = shared;

  std::shared_ptr<Material> own = shared->clone();
  // Compares the pointers, not the contents. If clone() returned the same object, the field checks
  // below would pass without proving anything.
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->colour, shared->colour);
  EXPECT_EQ(own->shader, Material::Shader::Unlit);
  EXPECT_EQ(own->texture, shared->texture);

  own->colour = {0, 1, 0, 1};
  own->textureOffset = {0.5f, 0};
  EXPECT_EQ(shared->colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(shared->textureOffset, glm::vec2(0, 0));
  alsoShared->colour = {0, 0, 1, 1};
  EXPECT_EQ(shared->colour, glm::vec4(0, 0, 1, 1)) << "shared instances change together";
  EXPECT_EQ(own->colour, glm::vec4(0, 1, 0, 1));
}

// googletest builds a new fixture object for each test, so cutting up box or leaving counts in
// renderer cannot affect another test.
class NullRendererTest : public testing::Test {
 protected:
  NullRenderer renderer;
  Mesh box = MeshFactory::box({1, 1, 1});
  Material red;
};

// The box has 6 faces of 2 triangles, so two draws give 24 triangles. The five billboards arrive
// in one call and count as one batch, and 8 vertices at 4 per quad make 2 quads.
TEST_F(NullRendererTest, CountsWhatAFrameSubmits) {
  FrameSettings settings;
  settings.camera.position = {0, 2, -10};
  settings.fog.enabled = true;
  renderer.begin(settings);
  EXPECT_TRUE(renderer.inFrame());
  renderer.draw(box, red, glm::mat4(1));
  renderer.draw(box, red, glm::mat4(1));
  std::vector<Billboard> drops(5);
  renderer.drawParticles(drops);
  std::vector<QuadVertex> quad(8);
  renderer.drawQuads(quad);
  renderer.end();

  const Renderer::Stats& s = renderer.stats();
  EXPECT_EQ(s.meshDraws, 2u);
  EXPECT_EQ(s.subMeshDraws, 2u);
  EXPECT_EQ(s.triangles, 24u);
  EXPECT_EQ(s.particleBatches, 1u);
  EXPECT_EQ(s.billboards, 5u);
  EXPECT_EQ(s.quads, 2u);
  EXPECT_EQ(s.rejected, 0u);
  EXPECT_FALSE(renderer.inFrame());
  EXPECT_EQ(renderer.framesEnded(), 1u);
  EXPECT_EQ(renderer.lastFrame().settings.camera.position, glm::vec3(0, 2, -10));
  EXPECT_TRUE(renderer.lastFrame().settings.fog.enabled);
  EXPECT_FALSE(renderer.screenshot());

  // A new frame starts stats() from zero while totals() keeps adding: 2 + 1 = 3 mesh draws and 24
  // + 12 = 36 triangles.
  renderer.begin({});
  renderer.draw(box, red, glm::mat4(1));
  renderer.end();
  EXPECT_EQ(renderer.stats().meshDraws, 1u) << "stats are per frame";
  EXPECT_EQ(renderer.totals().meshDraws, 3u);
  EXPECT_EQ(renderer.totals().triangles, 36u);
}

TEST_F(NullRendererTest, EachSubMeshGetsItsOwnMaterial) {
  // Three sub-meshes: faces 0-1, faces 2-3, faces 4-5; a fourth left empty.
  std::vector<std::uint32_t> all = box.indices();
  // The box has 36 indices, 6 per face, so a slice of 12 covers two faces: s = 1 takes indices 12
  // to 23. The slices come from a copy because the first setIndices() call replaces the indices
  // being cut up.
  for (std::size_t s = 0; s < 3; ++s) box.setIndices({all.begin() + 12 * s, all.begin() + 12 * (s + 1)}, s);
  box.setSubMeshCount(4);
  auto a = std::make_shared<Material>(), b = std::make_shared<Material>(), c = std::make_shared<Material>();
  auto d = std::make_shared<Material>(), extra = std::make_shared<Material>();

  // drawn holds the expected sub-mesh number and material address in submission order. The number
  // matters because a skipped sub-mesh leaves a gap: with {a, nullptr, c} the second record is
  // sub-mesh 2, not 1.
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::pair<std::size_t, Material*>> drawn;
  };
  // Sub-mesh 3 is empty, so d is missing from the expected lists even where it is supplied.
  const Case cases[] = {
      {"one each", {a, b, c, d}, {{0, a.get()}, {1, b.get()}, {2, c.get()}}},
      {"null skips its sub-mesh", {a, nullptr, c}, {{0, a.get()}, {2, c.get()}}},
      {"fewer materials than sub-meshes", {a}, {{0, a.get()}}},
      {"extra materials are ignored", {a, b, c, d, extra}, {{0, a.get()}, {1, b.get()}, {2, c.get()}}},
      {"none", {}, {}},
  };
  for (const Case& k : cases) {
    renderer.begin({});
    renderer.draw(box, k.materials, glm::mat4(1));
    renderer.end();
    const auto& meshes = renderer.lastFrame().meshes;
    ASSERT_EQ(meshes.size(), k.drawn.size()) << k.what;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
      EXPECT_EQ(meshes[i].subMesh, k.drawn[i].first) << k.what;
      EXPECT_EQ(meshes[i].material, k.drawn[i].second) << k.what;
    }
  }
}

TEST_F(NullRendererTest, MisuseIsLoggedAndDropped) {
  LogCapture log;
  renderer.draw(box, red, glm::mat4(1));
  EXPECT_TRUE(log.contains("outside begin/end", LogLevel::Error));

  Mesh broken = MeshFactory::box({1, 1, 1});
  broken.name = "crate";
  broken.setIndices({0, 1, 99});
  // Counts restart here, so the draw made outside the frame is not among the 3 rejections checked
  // below. Those are the three-vertex quad call and the two draws of broken.
  renderer.begin({});
  std::vector<QuadVertex> three(3);
  renderer.drawQuads(three);
  renderer.draw(broken, red, glm::mat4(1));
  renderer.draw(broken, red, glm::mat4(1));
  renderer.end();
  EXPECT_EQ(renderer.stats().meshDraws, 0u);
  EXPECT_EQ(renderer.stats().quads, 0u);
  EXPECT_EQ(renderer.stats().rejected, 3u);
  EXPECT_TRUE(log.contains("not whole quads", LogLevel::Error));
  std::size_t reports = 0;
  // The comparison adds 0 or 1, so the sum is the number of log lines naming the mesh.
  for (const auto& line : log.lines()) reports += line.text.find("'crate' not drawn") != std::string::npos;
  EXPECT_EQ(reports, 1u) << "a broken mesh is reported once, not every frame";

  // These indices are in range again, so an earlier rejection must not be held against the mesh
  // once its data changes.
  broken.setIndices({0, 1, 2});
  renderer.begin({});
  renderer.draw(broken, red, glm::mat4(1));
  renderer.end();
  EXPECT_EQ(renderer.stats().meshDraws, 1u) << "fixed data draws again";
}

TEST_F(NullRendererTest, TargetViewsHoldTheirOwnSubmissions) {
  Texture picture = Texture::renderTarget(16, 8);
  FrameSettings main, map;
  main.camera.position = {0, 2, -10};
  map.camera.position = {0, 60, 0};
  renderer.begin(main);
  renderer.draw(box, red, glm::mat4(1));
  renderer.beginTarget(picture, map);
  renderer.draw(box, red, glm::translate(glm::mat4(1), glm::vec3(3, 0, 0)));
  std::vector<Billboard> drops(2);
  renderer.drawParticles(drops);
  renderer.endTarget();
  std::vector<QuadVertex> quad(4);
  renderer.drawQuads(quad, &picture);
  renderer.end();

  const FrameList& f = renderer.lastFrame();
  EXPECT_EQ(f.settings.camera.position, glm::vec3(0, 2, -10));
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_EQ(f.meshes[0].world, glm::mat4(1));
  EXPECT_TRUE(f.billboards.empty());
  ASSERT_EQ(f.targets.size(), 1u);
  EXPECT_EQ(f.targets[0].target, &picture);
  EXPECT_EQ(f.targets[0].settings.camera.position, glm::vec3(0, 60, 0));
  ASSERT_EQ(f.targets[0].meshes.size(), 1u);
  // glm matrices are column-major, so world[3] is the translation: a move of 3 along x reads (3,
  // 0, 0, 1). This tells the target's box from the screen's, which has the identity matrix.
  EXPECT_EQ(f.targets[0].meshes[0].world[3], glm::vec4(3, 0, 0, 1));
  EXPECT_EQ(f.targets[0].billboards.size(), 2u);
  EXPECT_EQ(f.quadBatches.at(0).texture, &picture) << "the screen's quads show the picture";
  EXPECT_EQ(renderer.stats().targetViews, 1u);
  EXPECT_EQ(renderer.stats().meshDraws, 2u);
}

TEST_F(NullRendererTest, TargetMisuseIsLoggedAndDropped) {
  Texture plain(4, 4), picture = Texture::renderTarget(4, 4);
  LogCapture log;
  renderer.begin({});
  renderer.beginTarget(plain, {});
  renderer.draw(box, red, glm::mat4(1));
  renderer.endTarget();
  renderer.beginTarget(picture, {});
  // The view opened just before is still active, so this call is refused. The draw and quads that
  // follow must land neither in that open view nor on the screen.
  renderer.beginTarget(picture, {});
  renderer.draw(box, red, glm::mat4(1));
  std::vector<QuadVertex> quad(4);
  renderer.drawQuads(quad);
  renderer.endTarget();
  renderer.endTarget();
  // Left open on purpose: end() has to log this and still finish the frame.
  renderer.beginTarget(picture, {});
  renderer.end();
  EXPECT_TRUE(log.contains("not a render target", LogLevel::Error));
  EXPECT_TRUE(log.contains("beginTarget called again", LogLevel::Error));
  EXPECT_TRUE(log.contains("endTarget called without beginTarget", LogLevel::Error));
  EXPECT_TRUE(log.contains("end called inside a target view", LogLevel::Error));
  const FrameList& f = renderer.lastFrame();
  EXPECT_TRUE(f.meshes.empty()) << "what a refused view was given goes nowhere, not to the screen";
  EXPECT_TRUE(f.quadBatches.empty());
  ASSERT_EQ(f.targets.size(), 2u);
  EXPECT_TRUE(f.targets[0].meshes.empty());
  // Both draws count as calls, but neither reached a sub-mesh, so subMeshDraws stays at 0.
  EXPECT_EQ(renderer.stats().meshDraws, 2u);
  EXPECT_EQ(renderer.stats().subMeshDraws, 0u);
  EXPECT_EQ(renderer.stats().rejected, 3u);
}

// Only neighbouring calls with equal texture and scissor merge, because reordering would change
// which quads cover which. The six calls give batches of 2, 2, 1 and 1 quads.
TEST_F(NullRendererTest, QuadsBatchByTextureAndScissorInOrder) {
  Texture atlas(4, 4), picture(4, 4);
  std::vector<QuadVertex> q(4);
  renderer.begin({});
  renderer.drawQuads(q, &atlas);
  renderer.drawQuads(q, &atlas);                             // joins the batch before
  renderer.drawQuads(q, &atlas, PixelRect{0, 0, 10, 10});    // new scissor: new batch
  renderer.drawQuads(q, &atlas, PixelRect{0, 0, 10, 10});
  renderer.drawQuads(q, &picture, PixelRect{0, 0, 10, 10});  // new texture
  renderer.drawQuads(q, &atlas);                             // back to the first: still a new batch
  renderer.end();
  const auto& batches = renderer.lastFrame().quadBatches;
  ASSERT_EQ(batches.size(), 4u);
  // count and first are in vertices: two calls of 4 make 8, so the second batch starts at vertex
  // 8.
  EXPECT_EQ(batches[0].count, 8u);
  EXPECT_EQ(batches[1].count, 8u);
  EXPECT_EQ(batches[1].first, 8u);
  EXPECT_EQ(batches[2].texture, &picture);
  EXPECT_EQ(batches[3].texture, &atlas);
  EXPECT_FALSE(batches[3].scissor);
  EXPECT_EQ(renderer.stats().quads, 6u);
}

// The caller changes and clears its vectors before end(), so a renderer that kept only pointers to
// them would show the 9s or read dead storage.
TEST_F(NullRendererTest, BillboardsAndQuadsAreCopiedAtSubmission) {
  std::vector<Billboard> flakes(2);
  std::vector<QuadVertex> quad(4);
  renderer.begin({});
  renderer.drawParticles(flakes);
  renderer.drawQuads(quad);
  flakes[0].position = {9, 9, 9};
  quad[0].position = {9, 9};
  flakes.clear();
  renderer.end();
  EXPECT_EQ(renderer.lastFrame().billboards[0].position, glm::vec3(0));
  EXPECT_EQ(renderer.lastFrame().quadVertices[0].position, glm::vec2(0));
}

}  // namespace
}  // namespace engine

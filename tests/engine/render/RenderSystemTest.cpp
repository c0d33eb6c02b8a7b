// The rendering components through the world's frame loop, drawn by the null renderer: what is
// submitted, with which placement and materials, from which camera, and what is left out.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MakeShape.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

// Compares column by column with an absolute tolerance of 1e-4 for each element, because matrices
// built through quaternions and parent chains differ by rounding. A NaN element makes the
// comparison fail.
bool nearlyEqual(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c) {
    if (!glm::all(glm::epsilonEqual(a[c], b[c], 1e-4f))) return false;
  }
  return true;
}

// Each test gets its own World, with the RenderSystem registered in SetUp, so world.runFrames() is
// all it takes to draw. The null renderer keeps what was submitted, and the tests read it back
// through frame(), drawsOf() and the stats.
class RenderSystemTest : public testing::Test {
 protected:
  void SetUp() override { world.addSubsystem(system); }

  /// A camera 10 m behind the origin looking along +Z.
  Camera& addCamera(const std::string& name = "Camera", const glm::vec3& position = {0, 0, -10}) {
    Object& o = world.createObject(name);
    o.transform().setPosition(position);
    return o.addComponent<Camera>();
  }

  // Shows only the latest frame, so a test reads it again after each runFrames().
  const FrameList& frame() const { return renderer.lastFrame(); }

  /// The world matrices the last frame drew `mesh` with, in submission order.
  std::vector<glm::mat4> drawsOf(const Mesh* mesh) const {
    // Draws are recorded per sub-mesh, so a mesh with two materials gives two matrices. Meshes are
    // matched by address: the tests rely on each makeShape() object having a Mesh of its own, even
    // when two shapes are equal.
    std::vector<glm::mat4> out;
    for (const auto& d : frame().meshes) {
      if (d.mesh == mesh) out.push_back(d.world);
    }
    return out;
  }

  // The order of these members matters: system is built from the three above it, and is destroyed
  // before them.
  World world;
  HeadlessPlatform platform{320, 240};
  NullRenderer renderer;
  RenderSystem system{world, renderer, platform};
};

TEST_F(RenderSystemTest, DrawsEachActiveEnabledRendererWithItsWorldMatrixAndMaterials) {
  addCamera();
  Object& parent = makeShape(world, MeshShape::box({1, 1, 1}), {1, 0, 0, 1}, "Parent");
  // The quarter turn about Y leaves the Y axis alone, so the child's local offset of (0, 1, 0)
  // puts it at (1, 3, 3) in the world, turned with the parent and twice its size.
  parent.transform().setPosition({1, 2, 3});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  Object& child = makeShape(world, MeshShape::sphere(0.5f), {0, 1, 0, 1}, "Child", &parent.transform());
  child.transform().setLocalPosition({0, 1, 0});
  child.transform().setLocalScale({2, 2, 2});

  // A mesh set by code with two sub-meshes and a material for each.
  Object& twoPart = world.createObject("TwoPart");
  auto& tp = twoPart.addComponent<MeshRenderer>();
  auto mesh = std::make_shared<Mesh>(MeshFactory::box({1, 1, 1}));
  // A copy, taken before setIndices() rewrites the list it came from. Cutting at 18 indices keeps
  // whole triangles together, six of them in the first sub-mesh.
  std::vector<std::uint32_t> all = mesh->indices();
  mesh->setIndices({all.begin(), all.begin() + 18}, 0);
  mesh->setIndices({all.begin() + 18, all.end()}, 1);
  tp.setMesh(mesh);
  tp.setSharedMaterials({std::make_shared<Material>(), std::make_shared<Material>()});

  // Two ways to be left out: the child of an inactive object, though the child itself was never
  // switched off, and a disabled component on an active object.
  Object& hiddenParent = world.createObject("HiddenParent");
  makeShape(world, MeshShape::box({1, 1, 1}), {1, 1, 1, 1}, "UnderHidden", &hiddenParent.transform());
  hiddenParent.setActive(false);
  Object& switchedOff = makeShape(world, MeshShape::box({1, 1, 1}), {1, 1, 1, 1}, "SwitchedOff");
  switchedOff.getComponent<MeshRenderer>()->setEnabled(false);

  world.runFrames(1);

  ASSERT_EQ(renderer.framesEnded(), 1u);
  // The counters measure different things. Parent, Child and TwoPart make 3 renderers and 3 mesh
  // draws, but TwoPart has two sub-meshes, so the sub-mesh count and the frame's list both come to
  // 1 + 1 + 2 = 4.
  EXPECT_EQ(system.stats().drawn, 3);
  EXPECT_EQ(renderer.stats().meshDraws, 3u);
  EXPECT_EQ(renderer.stats().subMeshDraws, 4u) << "one per sub-mesh that has a material";
  ASSERT_EQ(frame().meshes.size(), 4u);

  const glm::mat4 parentWorld = compose({1, 2, 3}, eulerToQuat({0, 90, 0}), {1, 1, 1});
  auto parentDraws = drawsOf(parent.getComponent<MeshRenderer>()->mesh().get());
  ASSERT_EQ(parentDraws.size(), 1u);
  EXPECT_TRUE(nearlyEqual(parentDraws[0], parentWorld));
  auto childDraws = drawsOf(child.getComponent<MeshRenderer>()->mesh().get());
  ASSERT_EQ(childDraws.size(), 1u);
  EXPECT_TRUE(nearlyEqual(childDraws[0], parentWorld * compose({0, 1, 0}, glm::quat(1, 0, 0, 0), {2, 2, 2})));
  // Indexing works because the draws are listed in the order the objects were created, with
  // TwoPart's sub-meshes last and next to each other.
  EXPECT_EQ(frame().meshes[0].material->colour, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(frame().meshes[1].material->colour, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(frame().meshes[2].material, tp.sharedMaterials()[0].get());
  EXPECT_EQ(frame().meshes[3].material, tp.sharedMaterials()[1].get());
  EXPECT_EQ(frame().meshes[3].subMesh, 1u);

  // Switching back on shows them the next frame.
  hiddenParent.setActive(true);
  switchedOff.getComponent<MeshRenderer>()->setEnabled(true);
  world.runFrames(1);
  // The 3 from before plus UnderHidden and SwitchedOff, both of which stand at the origin in front
  // of the camera.
  EXPECT_EQ(system.stats().drawn, 5);
}

// Each row builds its own World, then checks the choice twice: by asking Camera::main() directly,
// and by looking at the position the frame was drawn from.
TEST_F(RenderSystemTest, MainCameraChoice) {
  struct Cam {
    const char* tag;
    bool enabled;
    bool active;
    float depth;
    // Used for both width and height of the camera's target; 0 leaves it drawing to the screen.
    int targetSize = 0;
  };
  struct Case {
    const char* what;
    std::vector<Cam> cameras;
    int expected;  // index into cameras, -1 for none
  };
  // Together the rows say that a camera must be enabled, on an active object and without a target
  // texture to be considered. A tag then beats being created earlier, a larger depth wins between
  // equals, and the first one created wins a full tie.
  const std::vector<Case> cases = {
      {"no camera at all", {}, -1},
      {"the first camera when none is tagged", {{"Untagged", true, true, 0}, {"Untagged", true, true, 0}}, 0},
      {"a tagged camera beats an earlier untagged one", {{"Untagged", true, true, 0}, {"MainCamera", true, true, 0}}, 1},
      {"a disabled tagged camera does not count",
       {{"MainCamera", false, true, 0}, {"Untagged", true, true, 0}}, 1},
      {"nor one on an inactive object", {{"MainCamera", true, false, 0}, {"Untagged", true, true, 0}}, 1},
      {"the first of two tagged cameras", {{"MainCamera", true, true, 0}, {"MainCamera", true, true, 0}}, 0},
      {"the deeper of two candidates", {{"Untagged", true, true, 0}, {"Untagged", true, true, 2}}, 1},
      {"only disabled cameras", {{"MainCamera", false, true, 0}}, -1},
      {"a deeper tagged camera that renders to a texture is never the main one",
       {{"MainCamera", true, true, 5, 64}, {"Untagged", true, true, 0}}, 1},
      {"nor is the only one", {{"MainCamera", true, true, 0, 64}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    std::vector<Camera*> made;
    for (std::size_t i = 0; i < c.cameras.size(); ++i) {
      const Cam& want = c.cameras[i];
      Object& o = w.createObject("Camera" + std::to_string(i));
      o.setTag(want.tag);
      // The camera's index becomes its x position, so the camera position in the frame settings
      // tells which one was used.
      o.transform().setPosition({static_cast<float>(i), 0, 0});
      auto& cam = o.addComponent<Camera>();
      cam.depth = want.depth;
      cam.targetWidth = cam.targetHeight = want.targetSize;
      cam.setEnabled(want.enabled);
      o.setActive(want.active);
      made.push_back(&cam);
    }
    EXPECT_EQ(Camera::main(w), c.expected < 0 ? nullptr : made[static_cast<std::size_t>(c.expected)]);

    NullRenderer r;
    RenderSystem s(w, r, platform);
    w.addSubsystem(s);
    w.runFrames(1);
    // With no camera the frame is expected at the origin, which is also where camera 0 stands. The
    // Camera::main() check above tells those two results apart.
    const float x = c.expected < 0 ? 0.0f : static_cast<float>(c.expected);
    EXPECT_EQ(r.lastFrame().settings.camera.position, glm::vec3(x, 0, 0)) << "the frame is drawn from it";
  }
}

TEST_F(RenderSystemTest, FrameSettingsComeFromCameraLightAndRenderSettings) {
  Camera& camera = addCamera();
  camera.fieldOfView = 45;
  camera.farClip = 250;
  camera.clearColour = {0.1f, 0.2f, 0.3f, 1};
  camera.object().transform().setEulerAngles({10, 0, 0});

  // This first frame has neither a Light nor a RenderSettings object, so it pins down the
  // fallbacks: black light, no sky and no fog.
  world.runFrames(1);
  const FrameSettings* s = &frame().settings;
  EXPECT_FLOAT_EQ(s->camera.fieldOfView, 45);
  EXPECT_FLOAT_EQ(s->camera.farClip, 250);
  EXPECT_EQ(s->clearColour, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(s->light.colour, glm::vec3(0)) << "without a Light only the ambient lights the scene";
  EXPECT_EQ(s->sky, nullptr);
  EXPECT_FALSE(s->fog.enabled);

  Object& sun = world.createObject("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  auto& light = sun.addComponent<Light>();
  light.colour = {1, 0.5f, 0.25f, 1};
  light.intensity = 2;
  auto& look = world.createObject("Look").addComponent<RenderSettings>();
  look.ambient = {0.3f, 0.3f, 0.4f, 1};
  look.fog = true;
  look.fogStart = 20;
  look.fogEnd = 80;
  world.runFrames(1);
  // Taken again after the run, so that the checks read the new frame's settings.
  s = &frame().settings;
  EXPECT_TRUE(glm::all(glm::epsilonEqual(s->light.direction, sun.transform().forward(), 1e-6f)));
  // Colour times intensity, with alpha dropped: (1, 0.5, 0.25) * 2 = (2, 1, 0.5). The result may
  // go above 1.
  EXPECT_EQ(s->light.colour, glm::vec3(2, 1, 0.5f));
  EXPECT_EQ(s->ambient, glm::vec3(0.3f, 0.3f, 0.4f));
  EXPECT_TRUE(s->fog.enabled);
  EXPECT_FLOAT_EQ(s->fog.start, 20);
  EXPECT_FLOAT_EQ(s->fog.end, 80);
  // The sky was never switched on here, so adding a RenderSettings with its defaults is enough to
  // get one.
  ASSERT_NE(s->sky, nullptr);
  EXPECT_EQ(s->sky, look.skyMaterial().get());
  EXPECT_EQ(s->sky->shader, Material::Shader::Sky);

  // Night: the game blacks the light out; a camera that skips the sky clears to its colour.
  light.colour = {0, 0, 0, 1};
  camera.useSky = false;
  world.runFrames(1);
  EXPECT_EQ(frame().settings.light.colour, glm::vec3(0));
  EXPECT_EQ(frame().settings.sky, nullptr);

  // Sky colours that change make a new sky; turning it off removes it.
  camera.useSky = true;
  // Holding the old material keeps its address in use. Without this reference a new sky could be
  // allocated at the same address, and the pointer comparison below would mean nothing.
  const std::shared_ptr<Material> before = look.skyMaterial();
  look.skyTop = {0, 0, 1, 1};
  world.runFrames(1);
  ASSERT_NE(frame().settings.sky, nullptr);
  EXPECT_NE(frame().settings.sky, before.get());
  EXPECT_EQ(frame().settings.sky->texture->getPixelBytes(0, 0), (Texture::Bytes{0, 0, 255, 255})) << "overhead";
  // camera.useSky is still true, so this shows that the sky needs both the scene's switch and the
  // camera's.
  look.sky = false;
  world.runFrames(1);
  EXPECT_EQ(frame().settings.sky, nullptr);
}

// The view is 4:3 and 60 degrees high, so at the origin, 10 m ahead, it reaches about 5.8 m up and
// down and 7.7 m to each side; a small box at x = 60 is well outside. The far clip lies at z = -10
// + 100 = 90: a sphere of radius 1 at z = 92 starts at 91 and is culled, while one of radius 3
// starts at 89 and is drawn.
TEST_F(RenderSystemTest, CullsByBoundingSphereAgainstTheView) {
  // The camera at z = -10 looks along +Z with a 60 degree view and a far clip of 100.
  addCamera().farClip = 100;
  struct Case {
    const char* what;
    MeshShape shape;
    glm::vec3 position;
    glm::vec3 scale;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"in front", MeshShape::box({1, 1, 1}), {0, 0, 0}, {1, 1, 1}, true},
      {"behind the camera", MeshShape::box({1, 1, 1}), {0, 0, -20}, {1, 1, 1}, false},
      {"behind but reaching past the camera", MeshShape::box({30, 1, 30}), {0, 0, -20}, {1, 1, 1}, true},
      {"just past the far clip", MeshShape::sphere(1), {0, 0, 92}, {1, 1, 1}, false},
      {"straddling the far clip", MeshShape::sphere(3), {0, 0, 92}, {1, 1, 1}, true},
      {"far off to the side", MeshShape::box({1, 1, 1}), {60, 0, 0}, {1, 1, 1}, false},
      {"off to the side but stretched into view", MeshShape::box({1, 1, 1}), {50, 0, 0}, {100, 1, 1}, true},
      {"a plane below the camera covering the view", MeshShape::plane(500, 500), {0, -2, 0}, {1, 1, 1}, true},
  };
  // Kept in the same order as the cases, so that index i finds the object made for row i.
  std::vector<Object*> objects;
  for (const Case& c : cases) {
    Object& o = makeShape(world, c.shape, {1, 1, 1, 1}, c.what);
    o.transform().setPosition(c.position);
    // Scale has to count in the bounds: the box at x = 50 reaches the view only because it is
    // stretched 100 times along X.
    o.transform().setLocalScale(c.scale);
    objects.push_back(&o);
  }
  world.runFrames(1);
  int expectedDrawn = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const bool drawn = !drawsOf(objects[i]->getComponent<MeshRenderer>()->mesh().get()).empty();
    EXPECT_EQ(drawn, cases[i].drawn);
    expectedDrawn += cases[i].drawn ? 1 : 0;
  }
  EXPECT_EQ(system.stats().drawn, expectedDrawn);
  // Every renderer ends up either drawn or culled, so the two counts must add up to the number of
  // cases.
  EXPECT_EQ(system.stats().culled, static_cast<int>(cases.size()) - expectedDrawn);
}

// The sun's shadow: which renderers go into the shadow map, and when there is none at all.
TEST_F(RenderSystemTest, ShadowCastersAreWhatCanThrowAShadowIntoTheViewByDay) {
  // The camera at z = -10 looks along +Z; the sun shines down and towards +X.
  addCamera().farClip = 200;
  Object& sunObject = world.createObject("Sun");
  // Pitched 60 degrees down and turned to +X, the light travels along about (0.5, -0.87, 0). It
  // has no Z part, so a shadow stays at its caster's z.
  sunObject.transform().setEulerAngles({60, 90, 0});
  Light& sun = sunObject.addComponent<Light>();
  struct Case {
    const char* what;
    glm::vec3 position;
    bool castShadows;
    bool seen, casts;
  };
  // At z = 10, 20 m ahead, the view reaches about 15.4 m to each side, so boxes at x = -25 and 25
  // are both outside it. Light moving to +X carries the first one's shadow 9.6 m sideways into the
  // view while dropping about 16.6 m, and carries the second one's further out. The box at z = 150
  // is 160 m ahead: inside the far clip of 200, but too far for the shadow map.
  const std::vector<Case> cases = {
      {"in view", {0, 0, 10}, true, true, true},
      {"in view, not a caster", {0, 0, 12}, false, true, false},
      {"beside the view, its shadow falling into it", {-25, 6, 10}, true, false, true},
      {"beside the view, its shadow falling away", {25, 6, 10}, true, false, false},
      {"behind the camera", {0, 0, -30}, true, false, false},
      {"in view but far past the shadow's reach", {0, 0, 150}, true, true, false},
  };
  std::vector<const Mesh*> meshes;
  for (const Case& c : cases) {
    Object& o = makeShape(world, MeshShape::box({1, 1, 1}), {1, 1, 1, 1}, c.what);
    o.transform().setPosition(c.position);
    o.getComponent<MeshRenderer>()->castShadows = c.castShadows;
    meshes.push_back(o.getComponent<MeshRenderer>()->mesh().get());
  }
  Object& glass = makeShape(world, MeshShape::box({1, 1, 1}), {1, 1, 1, 0.5f}, "Glass");
  glass.getComponent<MeshRenderer>()->materialSettings[0].transparent = true;
  glass.transform().setPosition({2, 0, 10});
  world.runFrames(1);
  // Asserted first, because with shadows off the caster list would be empty and the rows expecting
  // no caster would pass for the wrong reason.
  ASSERT_TRUE(system.lastSettings().shadow.enabled);
  int casters = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const bool cast = std::any_of(frame().casters.begin(), frame().casters.end(),
                                  [&](const FrameList::CasterDraw& d) { return d.mesh == meshes[i]; });
    EXPECT_EQ(cast, cases[i].casts);
    EXPECT_EQ(!drawsOf(meshes[i]).empty(), cases[i].seen);
    casters += cases[i].casts ? 1 : 0;
  }
  // Two of the rows cast, so the renderer reports 2 and the system 3. The system picks whole
  // renderers by position, and the renderer then refuses sub-meshes whose material is transparent.
  EXPECT_EQ(renderer.stats().shadowCasters, static_cast<std::uint32_t>(casters)) << "glass casts no shadow";
  EXPECT_EQ(system.stats().shadowCasters, casters + 1) << "the glass box was offered, its sub-mesh refused";

  // No shadow at night (the game's night is a black sun), with the sun on the horizon, or when
  // the scene turns shadows off: nothing goes into the map, and the view is drawn as before.
  auto& look = world.createObject("Look").addComponent<RenderSettings>();
  // A copy of the number from the daylight frame, since the frames below change the stats: three
  // boxes in view plus the glass one.
  const auto drawnByDay = renderer.stats().subMeshDraws;
  struct Off {
    const char* what;
    Color colour;
    glm::vec3 euler;
    bool shadows;
  };
  // Each row has one reason for no shadow. The dusk light is not quite black, so darkness has to
  // be judged by a threshold, and a sun 2 degrees above the horizon already counts as too low.
  const std::vector<Off> offs = {
      {"night", {0, 0, 0, 1}, {60, 90, 0}, true},
      {"dusk, almost dark", {0.03f, 0.03f, 0.04f, 1}, {60, 90, 0}, true},
      {"sun on the horizon", {1, 1, 1, 1}, {2, 90, 0}, true},
      {"sun below the horizon", {1, 1, 1, 1}, {-30, 90, 0}, true},
      {"shadows off", {1, 1, 1, 1}, {60, 90, 0}, false},
  };
  for (const Off& o : offs) {
    SCOPED_TRACE(o.what);
    // All three inputs are set for every row, so nothing carries over from the row before.
    sun.colour = o.colour;
    sunObject.transform().setEulerAngles(o.euler);
    look.shadows = o.shadows;
    world.runFrames(1);
    EXPECT_FALSE(system.lastSettings().shadow.enabled);
    EXPECT_TRUE(frame().casters.empty());
    EXPECT_EQ(renderer.stats().shadowCasters, 0u);
    EXPECT_EQ(renderer.stats().subMeshDraws, drawnByDay);
  }
}

// The sun's box stays the same size however the camera turns, and moves in whole map pixels.
TEST(ShadowFit, BoxKeepsItsSizeAndMovesInWholePixels) {
  // The light points downwards, as fitShadow() gives no shadow for a sun that is too low. In the
  // calls below, 45 is how far ahead shadows reach in metres and 1024 is the map's width in
  // pixels.
  FrameSettings::Light sun{glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f)), {1, 1, 1}};
  CameraView camera;
  camera.farClip = 400;
  std::optional<FrameSettings::Shadow> a = fitShadow(camera, 16.0f / 9, sun, 45, 1024);
  camera.rotation = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0));
  std::optional<FrameSettings::Shadow> b = fitShadow(camera, 16.0f / 9, sun, 45, 1024);
  ASSERT_TRUE(a && b);
  // An equal pixel size on a map of fixed resolution means an equal box. If it changed with the
  // view direction, shadow edges would crawl as the camera turned.
  EXPECT_FLOAT_EQ(a->texelSize, b->texelSize);
  // The camera itself and the point 45 m ahead lie inside the box.
  for (const glm::vec3& p : {camera.position, camera.position + camera.forward() * 45.0f}) {
    // x, y and z are compared without dividing by w, which is right only because the sun's
    // projection is parallel and leaves w at 1.
    const glm::vec4 clip = b->viewProjection * glm::vec4(p, 1);
    EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(glm::vec3(clip)), glm::vec3(1)))) << p.x << " " << p.z;
  }
  // Moving the camera by a fraction of a pixel leaves the box where it was or moves it one
  // whole pixel: world points keep their place in the map's grid.
  const glm::vec4 before = a->viewProjection * glm::vec4(5, 0, 5, 1);
  // glm takes w first, so this is the identity rotation. The turn has to be undone because box a
  // was fitted without it, and only the small move should separate a from c.
  camera.rotation = glm::quat(1, 0, 0, 0);
  camera.position.x += a->texelSize * 0.37f;
  std::optional<FrameSettings::Shadow> c = fitShadow(camera, 16.0f / 9, sun, 45, 1024);
  const glm::vec4 after = c->viewProjection * glm::vec4(5, 0, 5, 1);
  // Clip space runs from -1 to 1 across 1024 pixels, so one unit is 512 pixels. A box that
  // followed the camera exactly would shift the point by a fraction of a pixel and fail the
  // rounding check.
  for (float shift : {(after.x - before.x) * 512, (after.y - before.y) * 512}) {
    EXPECT_NEAR(shift, std::round(shift), 1e-2f);
  }
}

// A camera with a target size draws the same scene from its own place into its own texture,
// before the screen, culled by its own view; its texture keeps its identity when resized.
TEST_F(RenderSystemTest, ATextureCameraDrawsTheSceneIntoItsPictureFirst) {
  // Tagged, so that the screen's camera stays the same whatever the map camera does later in the
  // test.
  addCamera("Main").object().setTag(Camera::kMainTag);
  Object& mapObject = world.createObject("Map");
  mapObject.transform().setPosition({100, 50, 0});
  mapObject.transform().setRotation(eulerToQuat({90, 0, 0}));  // looking straight down
  Camera& map = mapObject.addComponent<Camera>();
  map.targetWidth = 64;
  map.targetHeight = 32;
  map.farClip = 80;
  map.clearColour = {0, 1, 0, 1};
  map.useSky = false;
  // This box stands at the origin, 10 m in front of the main camera but 100 m to the side of the
  // map camera, which sees only about 58 m each way at that depth. The other box is the reverse,
  // so each view must draw exactly one.
  Object& nearMain = makeShape(world, MeshShape::box({1, 1, 1}), {1, 1, 1, 1}, "InFrontOfMain");
  Object& belowMap = makeShape(world, MeshShape::box({1, 1, 1}), {1, 1, 1, 1}, "BelowMap");
  belowMap.transform().setPosition({100, 0, 0});
  world.runFrames(1);

  ASSERT_EQ(frame().targets.size(), 1u);
  const TargetView& view = frame().targets[0];
  std::shared_ptr<Texture> picture = map.targetTexture();
  ASSERT_TRUE(picture);
  EXPECT_EQ(view.target, picture.get());
  EXPECT_TRUE(picture->isRenderTarget());
  EXPECT_EQ(picture->width(), 64);
  EXPECT_EQ(picture->height(), 32);
  EXPECT_EQ(view.settings.camera.position, glm::vec3(100, 50, 0));
  EXPECT_EQ(view.settings.clearColour, glm::vec4(0, 1, 0, 1));
  ASSERT_EQ(view.meshes.size(), 1u) << "the main camera's box is out of the map's view";
  EXPECT_EQ(view.meshes[0].mesh, belowMap.getComponent<MeshRenderer>()->mesh().get());
  EXPECT_EQ(drawsOf(nearMain.getComponent<MeshRenderer>()->mesh().get()).size(), 1u);
  EXPECT_TRUE(drawsOf(belowMap.getComponent<MeshRenderer>()->mesh().get()).empty());
  EXPECT_EQ(frame().settings.camera.position, glm::vec3(0, 0, -10)) << "the screen is still the main camera's";
  EXPECT_EQ(system.stats().targetViews, 1);
  // The count covers both views: one box in the texture and one on the screen.
  EXPECT_EQ(system.stats().drawn, 2);

  // Its picture is 64 x 32 whatever the screen's proportions, and world +Z is its picture's up.
  std::optional<glm::vec3> below = map.worldToViewport({100, 0, 0}, 99);
  ASSERT_TRUE(below);
  // The centre of the picture, with z as the distance ahead: 50 m down from the camera. The 99 is
  // the screen's aspect, which must be ignored in favour of the target's 64 / 32 = 2.
  EXPECT_NEAR(glm::distance(*below, glm::vec3(0.5f, 0.5f, 50)), 0, 1e-4);
  // Half the height at 50 m is 50 * tan(30 degrees), about 28.9 m; the aspect of 2 makes that 57.7
  // m to the side.
  const float halfWidth = 50 * std::tan(glm::radians(30.f)) * 2;
  EXPECT_NEAR(map.worldToViewport({100 + halfWidth, 0, 0}, 99)->x, 1, 1e-4) << "the right edge";
  // Viewport y grows downwards, so a point further up in the picture has the smaller y.
  EXPECT_LT(map.worldToViewport({100, 0, 10}, 99)->y, 0.5f) << "north is up";

  // Every third frame, and at once when the texture is resized; between them it keeps its picture.
  map.renderInterval = 3;
  std::vector<bool> rendered;
  for (int i = 0; i < 7; ++i) {
    if (i == 4) map.targetWidth = 128;
    world.runFrames(1);
    rendered.push_back(!frame().targets.empty());
  }
  // The run before the loop drew the picture, so frames 0 and 1 skip and frame 2 draws. Frame 3
  // would be followed by another skip, but the resize forces a draw at 4 and restarts the count,
  // so 5 and 6 skip again.
  EXPECT_EQ(rendered, (std::vector<bool>{false, false, true, false, true, false, false}));
  EXPECT_EQ(map.targetTexture(), picture) << "resized in place, so whatever shows it keeps showing it";
  EXPECT_EQ(picture->width(), 128);
  map.renderInterval = 1;
  // One zero is enough: the height is still 32, yet the camera gives up its texture and draws to
  // the screen again.
  map.targetWidth = 0;
  world.runFrames(1);
  EXPECT_FALSE(map.targetTexture());
  EXPECT_TRUE(frame().targets.empty());
  EXPECT_EQ(frame().settings.camera.position, glm::vec3(0, 0, -10)) << "a screen camera again, but not the tagged one";
}

// A mesh of world positions is drawn where its vertices are, wherever its object stands.
TEST_F(RenderSystemTest, AWorldSpaceMeshIgnoresItsObjectsPlacement) {
  addCamera();
  Object& strip = makeShape(world, MeshShape::box({1, 1, 1}), {1, 1, 1, 1}, "Strip");
  strip.transform().setPosition({500, 0, 0});
  // This local hides the fixture's renderer: in this test the name means the strip's MeshRenderer.
  auto& renderer = *strip.getComponent<MeshRenderer>();
  world.runFrames(1);
  EXPECT_TRUE(drawsOf(renderer.mesh().get()).empty()) << "placed far out of view";
  renderer.worldSpace = true;
  world.runFrames(1);
  ASSERT_EQ(drawsOf(renderer.mesh().get()).size(), 1u);
  EXPECT_EQ(drawsOf(renderer.mesh().get())[0], glm::mat4(1));
  // The bounds must ignore the placement too. If they still followed the object to x = 500, the
  // strip would go on being culled.
  EXPECT_NEAR(glm::length(renderer.worldBounds().centre), 0, 1e-5);
}

// Overlays run from the lowest order number to the highest, whatever order they were added in, and
// the returned id is what removes them.
TEST_F(RenderSystemTest, OverlaysRunAfterTheSceneInOrderAndBeforeTheFrameEnds) {
  addCamera();
  makeShape(world, MeshShape::box({1, 1, 1}), {1, 1, 1, 1});
  std::vector<std::string> ran;
  auto quad = [](Renderer& r) {
    // Four vertices make one quad. Only "late" and "early" draw one, hence the 2 quads counted
    // below.
    std::vector<QuadVertex> v(4);
    r.drawQuads(v);
  };
  system.addOverlay([&](Renderer& r) {
    ran.push_back("late");
    quad(r);
  }, 10);
  const int early = system.addOverlay([&](Renderer& r) {
    EXPECT_TRUE(r.inFrame());
    EXPECT_EQ(r.stats().meshDraws, 1u) << "the 3D scene is already submitted";
    ran.push_back("early");
    quad(r);
  }, -5);
  // No order is given, and it runs between -5 and 10.
  system.addOverlay([&](Renderer&) { ran.push_back("middle"); });
  world.runFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "middle", "late"}));
  EXPECT_EQ(renderer.stats().quads, 2u);

  // Changes made while overlays run take effect from the next frame.
  ran.clear();
  // 0 stands for "not added yet", so this relies on addOverlay() never returning 0 as an id. The
  // overlay below runs every frame, and without this guard would add another one each time.
  int added = 0;
  system.addOverlay([&](Renderer&) {
    system.removeOverlay(early);
    if (added == 0) added = system.addOverlay([&](Renderer&) { ran.push_back("added"); }, -100);
  }, 0);
  world.runFrames(1);
  // The overlay added at -100 does not run in the frame that added it; the next frame has it first
  // and "early" gone.
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "middle", "late"}));
  ran.clear();
  world.runFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"added", "middle", "late"}));

  ran.clear();
  // The variable keeps its old id after the removal, so the overlay above does not add it back.
  system.removeOverlay(added);
  world.runFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"middle", "late"}));

  // Without a camera the overlays still draw (a menu has no 3D scene).
  world.destroy(Camera::main(world)->object());
  // One frame is run and its record dropped, so the checks do not depend on whether the camera
  // goes at once or during that frame.
  world.runFrames(1);
  ran.clear();
  world.runFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"middle", "late"}));
  EXPECT_EQ(renderer.stats().meshDraws, 0u);
}

TEST_F(RenderSystemTest, WhatIsDrawnStaysAliveUntilTheFrameEnds) {
  addCamera();
  MeshRenderer& r = *makeShape(world, MeshShape::box({1, 1, 1}), {1, 0, 0, 1}).getComponent<MeshRenderer>();
  // Weak pointers watch the mesh and material without keeping them alive. Once the overlay has
  // swapped them out of the component, only the frame's own hold can stop them from expiring.
  std::weak_ptr<Mesh> drawnMesh = r.mesh();
  std::weak_ptr<Material> drawnMaterial = r.sharedMaterial();
  bool checked = false;
  system.addOverlay([&](Renderer&) {
    // An overlay (a UI callback) that swaps the mesh and material out mid-frame.
    r.setMesh(std::make_shared<Mesh>(MeshFactory::box({2, 2, 2})));
    r.setSharedMaterial(std::make_shared<Material>());
  });
  system.addOverlay([&](Renderer&) {
    // The second frame runs this overlay again, after the old mesh has been released, so the
    // checks are valid only the first time.
    if (checked) return;
    EXPECT_FALSE(drawnMesh.expired());
    EXPECT_FALSE(drawnMaterial.expired());
    checked = true;
  }, 1);
  world.runFrames(1);
  EXPECT_TRUE(checked);
  // Starting another frame drops what the previous one held, which is why the mesh may expire only
  // now.
  world.runFrames(1);
  EXPECT_TRUE(drawnMesh.expired()) << "released once the next frame begins";
}

TEST_F(RenderSystemTest, ScreenshotsExplainWhyTheyCannotBeTaken) {
  std::string error;
  const std::string path = testing::TempDir() + "furrow_null_shot.png";
  // Clears away a file left by an earlier run, which would make the final check fail.
  std::filesystem::remove(path);
  // The same call is refused for three reasons in turn: nothing drawn yet, then a frame with no
  // pixels to read, then a frame already presented. The last must win over the second, since the
  // renderer is headless throughout.
  EXPECT_FALSE(system.screenshot(path, error));
  EXPECT_NE(error.find("no frame"), std::string::npos) << error;
  world.runFrames(1);
  EXPECT_FALSE(system.screenshot(path, error));
  EXPECT_NE(error.find("headless"), std::string::npos) << error;
  system.present();
  EXPECT_FALSE(system.screenshot(path, error));
  EXPECT_NE(error.find("presented"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A frame shown as the next one starts drawing: not before, so it can still be captured between
// frames, and only once.
TEST(RenderSystemPresent, ShowsEachFrameAsTheNextOneStartsDrawing) {
  // Stands in for a platform only to count present() calls. Its clock always reads 0.
  struct CountingPlatform final : Platform {
    bool hasWindow() const override { return false; }
    int width() const override { return 320; }
    int height() const override { return 240; }
    void pollEvents(std::vector<InputEvent>&) override {}
    void present() override { ++presents; }
    double seconds() const override { return 0; }
    void openUrl(const std::string&) override {}
    int presents = 0;
  } platform;
  World world;
  NullRenderer renderer;
  RenderSystem system{world, renderer, platform};
  world.addSubsystem(system);
  system.showPreviousFrameFirst(true);
  std::vector<int> shownWhileDrawing;
  // Records the count while a frame is being drawn, which shows whether the previous frame was
  // presented before or after this one began.
  system.addOverlay([&](Renderer&) { shownWhileDrawing.push_back(platform.presents); });

  world.runFrames(1);
  EXPECT_EQ(platform.presents, 0) << "the frame stays in the back buffer after it is drawn";
  std::string error;
  // The null renderer cannot give pixels, so capture() fails either way. What matters is that the
  // reason is not an already presented frame.
  EXPECT_FALSE(system.capture(error));
  EXPECT_EQ(error.find("presented"), std::string::npos) << "so it can be captured: " << error;
  world.runFrames(2);
  // The first frame has nothing before it to show and sees 0. The second and third each present
  // their predecessor first and see 1 and 2; the third frame itself is still waiting.
  EXPECT_EQ(shownWhileDrawing, (std::vector<int>{0, 1, 2})) << "each frame is shown before the next draws";
  system.present();
  world.runFrames(1);
  // The explicit present() was the third. The frame after it must notice that nothing is waiting,
  // or the count would reach 4.
  EXPECT_EQ(platform.presents, 3) << "a frame the app showed itself is not shown again";
}

TEST_F(RenderSystemTest, BadShapesAndMissingMaterialsAreReportedNotDrawn) {
  addCamera();
  // Created before any frame runs, so that it catches the warnings given at the first draw.
  LogCapture log;
  Object& typo = makeShape(world, MeshShape::box({1, 1, 1}), {1, 1, 1, 1}, "Typo");
  // The shape is changed after makeShape() but before the first frame, so the bad name is met when
  // the frame needs the mesh.
  typo.getComponent<MeshRenderer>()->meshShape.shape = "boxx";
  Object& bare = world.createObject("Bare");
  bare.addComponent<MeshRenderer>().meshShape = MeshShape::box({1, 1, 1});
  Object& nan = makeShape(world, MeshShape::sphere(std::nanf("")), {1, 1, 1, 1}, "NaN");
  // Three frames, so a warning repeated every frame would give nine lines instead of three.
  world.runFrames(3);
  EXPECT_EQ(renderer.stats().meshDraws, 0u);
  EXPECT_TRUE(log.contains("'Typo'", LogLevel::Warning) && log.contains("unknown shape 'boxx'"));
  EXPECT_TRUE(log.contains("'Bare' has no material", LogLevel::Warning));
  EXPECT_TRUE(log.contains("'NaN'", LogLevel::Warning) && log.contains("finite"));
  EXPECT_EQ(log.lines().size(), 3u) << "each said once, not every frame";
  (void)nan;
}

TEST_F(RenderSystemTest, EnabledParticleSystemsAreDrawn) {
  addCamera();
  Object& o = world.createObject("Rain");
  auto& rain = o.addComponent<ParticleSystem>();
  rain.preset = "rain";
  // Several frames give the rain time to emit; one billboard is then expected for each live
  // particle, all in a single batch.
  world.runFrames(10);
  EXPECT_GT(rain.particleCount(), 0u);
  EXPECT_EQ(renderer.stats().particleBatches, 1u);
  EXPECT_EQ(renderer.stats().billboards, rain.particleCount());
  rain.setEnabled(false);
  world.runFrames(1);
  EXPECT_EQ(renderer.stats().particleBatches, 0u);
}

}  // namespace
}  // namespace engine

// The GL renderer in a real window under a private Xvfb, drawn by Mesa's software rasteriser.
// llvmpipe's output varies a little with the host CPU, so checks look at regions and colours
// with a tolerance, never at exact bytes. Each test leaves its frame as a PNG in the test temp
// directory for a person to look at.

#include "support/RealWindowTest.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace engine {
namespace {

using Colour = glm::vec3;  // 0..255 per channel, as read back
const Colour kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kYellow(255, 255, 0);

Colour at(const Texture& t, int x, int y) {
  Texture::Bytes b = t.getPixelBytes(x, y);
  return {b[0], b[1], b[2]};
}

bool near(const Colour& a, const Colour& b, float tolerance = 24) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

std::string describe(const Colour& c) { return fmt::format("({}, {}, {})", c.x, c.y, c.z); }

glm::mat4 placed(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
  return glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
}

class GlRendererTest : public test::RealWindowTest {
 protected:

  void SetUp() override { open(false); }

  void TearDown() override {
    renderer.reset();
    platform.reset();
  }

  void open(bool gles) {
    renderer.reset();
    platform.reset();
    if (!displayReady()) GTEST_SKIP() << "no X display for GL tests: " << displayProblem();
    SdlPlatform::Options options;
    options.width = 320;
    options.height = 240;
    options.vsync = false;
    options.gles = gles;
    std::string error;
    platform = SdlPlatform::create(options, error);
    if (!platform) GTEST_SKIP() << "cannot open a window: " << error;
    renderer = GlRenderer::create(*platform, error);
    ASSERT_TRUE(renderer) << error;
  }

  FrameSettings scene() const {
    FrameSettings s;
    s.clearColour = {0, 0, 1, 1};
    s.light.direction = {0, 0, 1};  // shining along the view, onto faces that look at the camera
    s.ambient = {0.2f, 0.2f, 0.2f};
    return s;
  }

  /// Draws one frame and reads it back; the picture is saved under `name`.
  Texture frame(const std::string& name, const FrameSettings& settings, const std::function<void(Renderer&)>& draw) {
    renderer->begin(settings);
    draw(*renderer);
    renderer->end();
    std::optional<Texture> shot = renderer->screenshot();
    EXPECT_TRUE(shot);
    if (!shot) return Texture(1, 1);
    EXPECT_EQ(shot->width(), platform->width());
    EXPECT_EQ(shot->height(), platform->height());
    shot->savePng(testing::TempDir() + "furrow_gl_" + name + ".png");
    return *shot;
  }

  /// Centre of the pixels close to `colour`, or nothing if there are none.
  static std::optional<glm::vec2> centroid(const Texture& t, const Colour& colour) {
    glm::dvec2 sum(0);
    int n = 0;
    for (int y = 0; y < t.height(); ++y) {
      for (int x = 0; x < t.width(); ++x) {
        if (near(at(t, x, y), colour, 80)) {
          sum += glm::dvec2(x, y);
          ++n;
        }
      }
    }
    if (n == 0) return std::nullopt;
    return glm::vec2(sum / static_cast<double>(n));
  }

  int w() const { return platform->width(); }
  int h() const { return platform->height(); }

  /// A scene drawn into a 64 x 64 render target on green, shown by a quad on the right half of
  /// the screen's upper part: a red box up on the left in front of a larger white one, a yellow
  /// box down on the right. Returns the screen, saved under `name`.
  Texture pictureOnScreen(const std::string& name) {
    Texture picture = Texture::renderTarget(64, 64);
    FrameSettings map = scene();
    map.clearColour = {0, 1, 0, 1};
    Material red, white, yellow;
    red.colour = {1, 0, 0, 1};
    white.colour = {1, 1, 1, 1};
    yellow.colour = {1, 1, 0, 1};
    Mesh big = MeshFactory::box({3, 3, 1});
    const float x0 = static_cast<float>(w()) / 2, side = static_cast<float>(h()) / 2;
    const std::vector<QuadVertex> quad{{{x0, 0}, {0, 0}}, {{x0 + side, 0}, {1, 0}}, {{x0 + side, side}, {1, 1}}, {{x0, side}, {0, 1}}};
    return frame(name, scene(), [&](Renderer& r) {
      r.beginTarget(picture, map);
      r.draw(box, red, placed({-1.2f, 1.2f, 6}));
      r.draw(big, white, placed({-1.2f, 1.2f, 9}));  // behind the red box: depth keeps the red in front
      r.draw(box, yellow, placed({1.2f, -1.2f, 6}));
      r.endTarget();
      r.drawQuads(quad, &picture);
    });
  }

  /// The screen pixel showing the picture's point (u, v), 0..1 from its top left.
  glm::ivec2 inPicture(float u, float v) const {
    return {static_cast<int>(w() / 2 + u * h() / 2), static_cast<int>(v * h() / 2)};
  }

  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<GlRenderer> renderer;
  Mesh box = MeshFactory::box({1, 1, 1});
};

TEST_F(GlRendererTest, RedBoxInFrontOfTheCameraOnBlue) {
  Material red;
  red.colour = {1, 0, 0, 1};
  Texture shot = frame("red_box", scene(), [&](Renderer& r) { r.draw(box, red, placed({0, 0, 4})); });
  EXPECT_TRUE(near(at(shot, w() / 2, h() / 2), kRed)) << describe(at(shot, w() / 2, h() / 2));
  for (auto [x, y] : {std::pair{0, 0}, {w() - 1, 0}, {0, h() - 1}, {w() - 1, h() - 1}}) {
    EXPECT_TRUE(near(at(shot, x, y), kBlue, 2)) << x << "," << y << " " << describe(at(shot, x, y));
  }
  EXPECT_EQ(renderer->stats().triangles, 12u);
}

// +X is on the right, +Y at the top, and what is behind the camera is not drawn; the box lands
// where worldToScreen says, so picking and drawing agree.
TEST_F(GlRendererTest, PlacementFollowsTheWorldAxes) {
  Material red;
  red.colour = {1, 0, 0, 1};
  red.shader = Material::Shader::Unlit;
  struct Case {
    const char* name;
    glm::vec3 position;
    std::function<bool(glm::vec2)> where;
  };
  const Case cases[] = {
      {"right", {2, 0, 6}, [&](glm::vec2 c) { return c.x > w() / 2.0f; }},
      {"left", {-2, 0, 6}, [&](glm::vec2 c) { return c.x < w() / 2.0f; }},
      {"top", {0, 1.5f, 6}, [&](glm::vec2 c) { return c.y < h() / 2.0f; }},
      {"bottom", {0, -1.5f, 6}, [&](glm::vec2 c) { return c.y > h() / 2.0f; }},
  };
  FrameSettings settings = scene();
  for (const Case& c : cases) {
    Texture shot = frame(std::string("place_") + c.name, settings, [&](Renderer& r) { r.draw(box, red, placed(c.position)); });
    std::optional<glm::vec2> centre = centroid(shot, kRed);
    ASSERT_TRUE(centre) << c.name << ": nothing red drawn";
    EXPECT_TRUE(c.where(*centre)) << c.name << " centre at " << centre->x << "," << centre->y;
    std::optional<glm::vec3> expected = settings.camera.worldToScreen(c.position, w(), h());
    ASSERT_TRUE(expected);
    EXPECT_NEAR(centre->x, expected->x, 3.0f) << c.name;
    EXPECT_NEAR(centre->y, expected->y, 3.0f) << c.name;
  }
  Texture behind = frame("place_behind", settings, [&](Renderer& r) { r.draw(box, red, placed({0, 0, -6})); });
  EXPECT_FALSE(centroid(behind, kRed)) << "an object behind the camera must not show";

  // Turning the camera to look along +X brings an object there into view.
  settings.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  Texture turned = frame("place_turned", settings, [&](Renderer& r) { r.draw(box, red, placed({6, 0, 0})); });
  EXPECT_TRUE(near(at(turned, w() / 2, h() / 2), kRed));
}

// Every generated shape faces the camera with its lit front. A shape wound inside out would have
// its near side culled and show its far inside, lit only by the ambient light.
TEST_F(GlRendererTest, GeneratedShapesShowTheirLitFronts) {
  Material white;
  struct Case {
    const char* name;
    Mesh mesh;
    glm::quat rotation;
  };
  const glm::quat upright(1, 0, 0, 0);
  // The plane faces +Y; tipped back it faces the camera, tipped forward it turns away.
  const glm::quat facing = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  const Case cases[] = {
      {"box", MeshFactory::box({1, 1, 1}), upright},
      {"cylinder", MeshFactory::cylinder(0.5f, 1, 24), upright},
      {"sphere", MeshFactory::sphere(0.6f, 24, 16), upright},
      {"cone", MeshFactory::cone(0.6f, 1.2f, 24), upright},
      {"plane", MeshFactory::plane(1.5f, 1.5f, 3, 3), facing},
  };
  for (const Case& c : cases) {
    Texture shot = frame(std::string("shape_") + c.name, scene(), [&](Renderer& r) { r.draw(c.mesh, white, placed({0, 0, 3}, c.rotation)); });
    Colour centre = at(shot, w() / 2, h() / 2);
    EXPECT_GT(centre.x, 200) << c.name << " " << describe(centre);
  }
  Mesh plane = MeshFactory::plane(1.5f, 1.5f);
  Texture away = frame("shape_plane_back", scene(), [&](Renderer& r) { r.draw(plane, white, placed({0, 0, 3}, glm::inverse(facing))); });
  EXPECT_TRUE(near(at(away, w() / 2, h() / 2), kBlue, 2)) << "a plane's back is not drawn";
  Material both = white;
  both.doubleSided = true;
  Texture twoSided = frame("shape_plane_double", scene(), [&](Renderer& r) { r.draw(plane, both, placed({0, 0, 3}, glm::inverse(facing))); });
  EXPECT_FALSE(near(at(twoSided, w() / 2, h() / 2), kBlue, 2)) << "unless the material is double-sided";
}

TEST_F(GlRendererTest, TexturesMapUprightAndUpdateOnApply) {
  auto picture = std::make_shared<Texture>(2, 2);
  picture->filter = Texture::Filter::Nearest;
  picture->setPixel(0, 0, {1, 0, 0, 1});  // top left
  picture->setPixel(1, 0, {1, 1, 0, 1});  // top right
  picture->setPixel(0, 1, {0, 1, 0, 1});  // bottom left
  picture->setPixel(1, 1, {0, 0, 1, 1});  // bottom right
  Material m;
  m.shader = Material::Shader::Unlit;
  m.texture = picture;
  Mesh big = MeshFactory::box({2, 2, 2});
  auto draw = [&](Renderer& r) { r.draw(big, m, placed({0, 0, 3})); };
  const int dx = w() / 10, dy = h() / 10;
  const int cx = w() / 2, cy = h() / 2;

  Texture shot = frame("texture", scene(), draw);
  EXPECT_TRUE(near(at(shot, cx - dx, cy - dy), kRed)) << describe(at(shot, cx - dx, cy - dy));
  EXPECT_TRUE(near(at(shot, cx + dx, cy - dy), kYellow)) << describe(at(shot, cx + dx, cy - dy));
  EXPECT_TRUE(near(at(shot, cx - dx, cy + dy), kGreen)) << describe(at(shot, cx - dx, cy + dy));

  picture->setPixel(0, 0, {1, 1, 1, 1});
  shot = frame("texture_unapplied", scene(), draw);
  EXPECT_TRUE(near(at(shot, cx - dx, cy - dy), kRed)) << "pixels reach the GPU only on apply()";
  picture->apply();
  shot = frame("texture_applied", scene(), draw);
  EXPECT_TRUE(near(at(shot, cx - dx, cy - dy), kWhite)) << describe(at(shot, cx - dx, cy - dy));
  EXPECT_TRUE(near(at(shot, cx + dx, cy - dy), kYellow)) << "the rest of the texture is untouched";

  m.textureOffset = {0.5f, 0};  // scrolls the picture by one pixel column
  shot = frame("texture_offset", scene(), draw);
  EXPECT_TRUE(near(at(shot, cx - dx, cy - dy), kYellow)) << describe(at(shot, cx - dx, cy - dy));
}

TEST_F(GlRendererTest, ColourOverrideRepaintsAndClears) {
  Mesh plane = MeshFactory::plane(3, 3, 2, 2);
  plane.setColours(std::vector<glm::vec4>(plane.vertexCount(), glm::vec4(1)));
  Material m;
  m.shader = Material::Shader::Unlit;
  const glm::mat4 facing = placed({0, 0, 3}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
  auto draw = [&](Renderer& r) { r.draw(plane, m, facing); };

  EXPECT_TRUE(near(at(frame("override_before", scene(), draw), w() / 2, h() / 2), kWhite));
  plane.setColourOverride(std::vector<glm::vec4>(plane.vertexCount(), glm::vec4(0, 1, 0, 1)));
  EXPECT_TRUE(near(at(frame("override_set", scene(), draw), w() / 2, h() / 2), kGreen));
  plane.clearColourOverride();
  EXPECT_TRUE(near(at(frame("override_cleared", scene(), draw), w() / 2, h() / 2), kWhite));
  m.colour = {1, 0, 0, 1};
  EXPECT_TRUE(near(at(frame("override_tinted", scene(), draw), w() / 2, h() / 2), kRed)) << "vertex colours multiply the material's";
}

TEST_F(GlRendererTest, QuadsDrawOnTopInOrderWithScissorAndAlpha) {
  Material red;
  red.colour = {1, 0, 0, 1};
  Mesh wall = MeshFactory::box({20, 20, 1});
  auto quad = [](float x0, float y0, float x1, float y1, glm::vec4 colour) {
    return std::vector<QuadVertex>{{{x0, y0}, {0, 0}, colour}, {{x1, y0}, {1, 0}, colour}, {{x1, y1}, {1, 1}, colour}, {{x0, y1}, {0, 1}, colour}};
  };
  Texture glyph(2, 1);
  glyph.filter = Texture::Filter::Nearest;
  glyph.wrap = Texture::Wrap::Clamp;
  const std::uint8_t coverage[] = {0, 255};
  glyph.setCoverage(0, 0, 2, 1, coverage);
  const float W = static_cast<float>(w()), H = static_cast<float>(h());

  Texture shot = frame("quads", scene(), [&](Renderer& r) {
    r.draw(wall, red, placed({0, 0, 3}));                                   // the world fills the view...
    r.drawQuads(quad(10, 10, 60, 40, {0, 1, 0, 1}));                       // ...and quads cover it
    r.drawQuads(quad(40, 20, 80, 50, {1, 1, 1, 1}));                       // later quads on top of earlier
    r.drawQuads(quad(0, 0, W, H, {1, 1, 0, 1}), nullptr, PixelRect{static_cast<int>(W) - 50, static_cast<int>(H) - 50, 40, 40});
    r.drawQuads(quad(100, 100, 140, 120, {0, 0, 1, 1}), &glyph);            // tinted alpha-only texture
    r.drawQuads(quad(10, 150, 50, 190, {1, 1, 1, 0.5f}));                  // half-transparent white over red
  });
  EXPECT_TRUE(near(at(shot, 20, 15), kGreen)) << describe(at(shot, 20, 15));
  EXPECT_TRUE(near(at(shot, 50, 30), kWhite)) << describe(at(shot, 50, 30));
  EXPECT_TRUE(near(at(shot, w() - 30, h() - 30), kYellow)) << "inside the scissor";
  EXPECT_TRUE(near(at(shot, w() - 70, h() - 70), kRed)) << "outside the scissor";
  EXPECT_TRUE(near(at(shot, 110, 110), kRed)) << "zero coverage shows what is behind";
  EXPECT_TRUE(near(at(shot, 130, 110), kBlue)) << "full coverage shows the tint";
  EXPECT_TRUE(near(at(shot, 30, 170), Colour(255, 128, 128), 12)) << describe(at(shot, 30, 170));
  EXPECT_EQ(renderer->stats().quadBatches, 4u);
}

TEST_F(GlRendererTest, FogSkyAndParticles) {
  Material white;
  white.shader = Material::Shader::Unlit;
  FrameSettings foggy = scene();
  foggy.fog = {.enabled = true, .colour = {0.5f, 0.5f, 0.5f}, .start = 5, .end = 20};
  Texture shot = frame("fog", foggy, [&](Renderer& r) {
    r.draw(box, white, placed({0, 0, 40}));
    r.draw(box, white, placed({1.5f, 0, 4}));
  });
  EXPECT_TRUE(near(at(shot, w() / 2, h() / 2), Colour(128, 128, 128), 6)) << "past the fog's end only fog shows";
  std::optional<glm::vec3> nearBox = foggy.camera.worldToScreen({1.5f, 0, 4}, w(), h());
  EXPECT_TRUE(near(at(shot, static_cast<int>(nearBox->x), static_cast<int>(nearBox->y)), kWhite, 6)) << "before its start none";

  Material sky;
  sky.shader = Material::Shader::Sky;
  sky.colour = {0.4f, 0.6f, 0.9f, 1};
  FrameSettings withSky = scene();
  withSky.sky = &sky;
  shot = frame("sky", withSky, [](Renderer&) {});
  Colour low = at(shot, 0, h() - 1), high = at(shot, 0, 0);
  EXPECT_TRUE(near(low, Colour(102, 153, 230), 6)) << describe(low);
  EXPECT_LT(high.z, low.z) << "the sky deepens upwards";

  std::vector<Billboard> dot{{{0, 0, 4}, {1, 1}, {1, 0, 0, 1}}};
  shot = frame("particles", scene(), [&](Renderer& r) { r.drawParticles(dot); });
  Colour centre = at(shot, w() / 2, h() / 2);
  EXPECT_TRUE(near(centre, kRed)) << describe(centre);
  // The default particle is a round soft dot: its square's corner stays clear.
  std::optional<glm::vec3> corner = scene().camera.worldToScreen({0.48f, 0.48f, 4}, w(), h());
  EXPECT_TRUE(near(at(shot, static_cast<int>(corner->x), static_cast<int>(corner->y)), kBlue, 8));
}

TEST_F(GlRendererTest, MeshesOutliveAndFollowTheirChanges) {
  Material red;
  red.colour = {1, 0, 0, 1};
  red.shader = Material::Shader::Unlit;
  Mesh moving = MeshFactory::box({1, 1, 1});
  frame("change_before", scene(), [&](Renderer& r) { r.draw(moving, red, placed({0, 0, 4})); });
  // New geometry in the same mesh: the old upload must not linger.
  moving = MeshFactory::box({0.2f, 0.2f, 0.2f});
  Texture shot = frame("change_after", scene(), [&](Renderer& r) { r.draw(moving, red, placed({0, 0, 4})); });
  EXPECT_TRUE(near(at(shot, w() / 2, h() / 2), kRed));
  EXPECT_TRUE(near(at(shot, w() / 2 + w() / 8, h() / 2), kBlue, 2)) << "the smaller box replaced the larger";
  {
    Mesh temporary = MeshFactory::sphere(1);
    frame("change_temporary", scene(), [&](Renderer& r) { r.draw(temporary, red, placed({0, 0, 4})); });
  }
  // Its GPU copy is freed at the next frame; that frame must still draw cleanly.
  LogCapture log;
  frame("change_after_free", scene(), [&](Renderer& r) { r.draw(moving, red, placed({0, 0, 4})); });
  EXPECT_FALSE(log.contains("OpenGL reported", LogLevel::Error));

  // A new window and renderer (after a context loss, say) upload the same mesh afresh.
  open(false);
  shot = frame("change_new_renderer", scene(), [&](Renderer& r) { r.draw(moving, red, placed({0, 0, 4})); });
  EXPECT_TRUE(near(at(shot, w() / 2, h() / 2), kRed));
  EXPECT_FALSE(log.contains("OpenGL reported", LogLevel::Error));
}

// The window's own event queue goes through the same translation, and a resize updates the size
// the renderer draws at before the Resize event is handed on.
TEST_F(GlRendererTest, WindowEventsArriveAsEngineEvents) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 12;
  e.button.y = 34;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  std::vector<InputEvent> events;
  platform->pollEvents(events);
  auto find = [&](InputEvent::Type type) {
    return std::find_if(events.begin(), events.end(), [&](const InputEvent& x) { return x.type == type; });
  };
  auto down = find(InputEvent::Type::PointerDown);
  ASSERT_NE(down, events.end());
  EXPECT_EQ(down->finger, 0);
  EXPECT_FLOAT_EQ(down->x, 12);
  auto resize = find(InputEvent::Type::Resize);
  ASSERT_NE(resize, events.end());
  EXPECT_EQ(resize->width, platform->width());
  EXPECT_EQ(resize->height, platform->height());

  std::string error;
  SdlPlatform::Options options;
  EXPECT_FALSE(SdlPlatform::create(options, error));
  EXPECT_NE(error.find("only one"), std::string::npos) << error;
  EXPECT_FALSE(renderer->screenshot()) << "no frame drawn yet";
}

// The picture comes out upright and unmirrored, lit on its fronts, with its own background and
// depth, and leaves the screen's own view as it was.
TEST_F(GlRendererTest, AViewDrawnIntoATextureShowsUprightOnTheScreen) {
  const Texture shot = pictureOnScreen("render_target");
  // The red box's centre lies at about (0.31, 0.31) of the picture, the yellow one's at (0.69, 0.69).
  for (auto [u, v, colour, what] : {std::tuple{0.31f, 0.31f, kRed, "red box up on the left, in front"},
                                    std::tuple{0.69f, 0.69f, kYellow, "yellow box down on the right"},
                                    std::tuple{0.47f, 0.4f, kWhite, "the white box behind shows round the red"},
                                    std::tuple{0.05f, 0.95f, kGreen, "the picture's background"}}) {
    const glm::ivec2 p = inPicture(u, v);
    EXPECT_TRUE(near(at(shot, p.x, p.y), colour)) << what << ": " << describe(at(shot, p.x, p.y));
  }
  EXPECT_TRUE(near(at(shot, 10, 10), kBlue, 2)) << "the screen's own background";
  EXPECT_TRUE(near(at(shot, w() - 10, h() - 10), kBlue, 2));
  EXPECT_EQ(renderer->stats().targetViews, 1u);
}

TEST_F(GlRendererTest, TheShadersRunOnOpenGlEs) {
  open(true);
  if (IsSkipped()) return;
  ASSERT_TRUE(renderer->isGles());
  Material red;
  red.colour = {1, 0, 0, 1};
  Texture shot = frame("gles_red_box", scene(), [&](Renderer& r) {
    r.draw(box, red, placed({0, 0, 4}));
    std::vector<Billboard> dot{{{1.5f, 0, 4}, {0.5f, 0.5f}, {0, 1, 0, 1}}};
    r.drawParticles(dot);
  });
  EXPECT_TRUE(near(at(shot, w() / 2, h() / 2), kRed)) << describe(at(shot, w() / 2, h() / 2));
  EXPECT_TRUE(near(at(shot, 0, 0), kBlue, 2));

  // Render targets stay within OpenGL ES 3.0 (WebGL 2): the same picture through the ES context.
  const Texture picture = pictureOnScreen("gles_render_target");
  for (auto [u, v, colour] : {std::tuple{0.31f, 0.31f, kRed}, std::tuple{0.69f, 0.69f, kYellow}, std::tuple{0.05f, 0.95f, kGreen}}) {
    const glm::ivec2 p = inPicture(u, v);
    EXPECT_TRUE(near(at(picture, p.x, p.y), colour)) << describe(at(picture, p.x, p.y));
  }
}

// The sun's shadow and the ground patterns, through the desktop and the ES shaders alike: a box
// floating over white ground throws its shadow beside itself along the light, a caster that
// is not drawn still throws one, and a patterned ground is textured but keeps its colour, also
// where the pattern is one layer of painted ground.
TEST_F(GlRendererTest, SunShadowsAndGroundPatternsOnDesktopAndEs) {
  for (bool gles : {false, true}) {
    SCOPED_TRACE(gles ? "OpenGL ES" : "desktop GL");
    open(gles);
    if (IsSkipped()) return;
    FrameSettings s = scene();
    s.camera.position = {0, 12, 0};
    s.camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));  // straight down
    s.light.direction = glm::normalize(glm::vec3(1, -1, 0));
    s.ambient = {0.2f, 0.2f, 0.2f};
    std::optional<FrameSettings::Shadow> sun = fitShadow(s.camera, float(w()) / float(h()), s.light, 20, 1024);
    ASSERT_TRUE(sun);
    s.shadow = *sun;
    Mesh ground = MeshFactory::plane(40, 40);
    auto white = std::make_shared<Material>();
    std::vector<std::shared_ptr<Material>> whites{white};
    auto screen = [&](const glm::vec3& p) {
      glm::vec3 q = *s.camera.worldToScreen(p, w(), h());
      return glm::ivec2(q.x, q.y);
    };
    Texture shot = frame(gles ? "gles_shadow" : "shadow", s, [&](Renderer& r) {
      r.drawShadowCaster(box, whites, placed({0, 2, 0}));
      r.drawShadowCaster(box, whites, placed({-3, 2, 3}));  // not drawn itself
      r.draw(ground, whites, placed({0, 0, 0}));
      r.draw(box, whites, placed({0, 2, 0}));
    });
    EXPECT_GT(renderer->stats().shadowCasters, 0u);
    const glm::ivec2 shaded = screen({2, 0, 0}), hidden = screen({-1, 0, 3}), open = screen({-3, 0, -3});
    const Colour lit = at(shot, open.x, open.y);
    EXPECT_TRUE(near(lit, Colour(231, 231, 231), 12)) << describe(lit);
    EXPECT_TRUE(near(at(shot, shaded.x, shaded.y), Colour(51, 51, 51), 12)) << describe(at(shot, shaded.x, shaded.y));
    EXPECT_TRUE(near(at(shot, hidden.x, hidden.y), Colour(51, 51, 51), 12)) << "a caster out of view";

    // Ground that does not receive the shadow stays lit under the caster.
    shot = frame(gles ? "gles_not_receiving" : "not_receiving", s, [&](Renderer& r) {
      r.drawShadowCaster(box, whites, placed({0, 2, 0}));
      r.draw(ground, whites, placed({0, 0, 0}), false);
    });
    EXPECT_TRUE(near(at(shot, shaded.x, shaded.y), lit, 4)) << describe(at(shot, shaded.x, shaded.y));

    // Night: the same submissions without the shadow leave the ground lit everywhere.
    s.shadow = {};
    shot = frame(gles ? "gles_no_shadow" : "no_shadow", s, [&](Renderer& r) {
      r.drawShadowCaster(box, whites, placed({0, 2, 0}));
      r.draw(ground, whites, placed({0, 0, 0}));
    });
    EXPECT_EQ(renderer->stats().shadowCasters, 0u);
    EXPECT_TRUE(near(at(shot, shaded.x, shaded.y), lit, 4)) << describe(at(shot, shaded.x, shaded.y));

    // Grass over a plain colour: the pixels vary, and their average stays near the colour.
    auto grass = std::make_shared<Material>();
    grass->colour = {0.4f, 0.6f, 0.3f, 1};
    grass->detail = Material::Detail::Grass;
    grass->detailSize = 2;
    std::vector<std::shared_ptr<Material>> grassy{grass};
    shot = frame(gles ? "gles_grass" : "grass", s, [&](Renderer& r) { r.draw(ground, grassy, placed({0, 0, 0})); });
    glm::dvec3 sum(0), sumSq(0);
    int n = 0;
    for (int y = h() / 4; y < h() * 3 / 4; ++y) {
      for (int x = w() / 4; x < w() * 3 / 4; ++x) {
        glm::dvec3 c(at(shot, x, y));
        sum += c;
        sumSq += c * c;
        ++n;
      }
    }
    const glm::dvec3 mean = sum / double(n), spread = glm::sqrt(sumSq / double(n) - mean * mean);
    EXPECT_GT(spread.y, 8) << "textured";
    const glm::dvec3 plain = glm::dvec3(0.4, 0.6, 0.3) * (0.2 + std::sqrt(0.5)) * 255.0;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(mean[c], plain[c], plain[c] * 0.15) << "channel " << c;

    // Painted ground: the west half weighs in a ploughed layer with furrows, the east half shows
    // the plain colour underneath. Each half keeps its own colour; only the furrows are textured.
    Mesh painted = MeshFactory::plane(40, 40, 8, 8);
    std::vector<glm::vec4> weights;
    for (const glm::vec3& p : painted.positions()) weights.push_back(p.x < 0 ? glm::vec4(1, 0, 0, 0) : glm::vec4(0));
    painted.setColours(weights);
    auto field = std::make_shared<Material>();
    field->shader = Material::Shader::Blend;
    field->colour = {0.7f, 0.6f, 0.4f, 1};
    field->layers[0] = {0.4f, 0.25f, 0.15f, 1};
    field->layerDetails[0] = Material::Detail::Furrows;
    field->detailSize = 2;
    std::vector<std::shared_ptr<Material>> fields{field};
    shot = frame(gles ? "gles_painted" : "painted", s, [&](Renderer& r) { r.draw(painted, fields, placed({0, 0, 0})); });
    auto half = [&](float fromX, float toX, const glm::vec3& colour) {
      const glm::ivec2 a = screen({fromX, 0, -4}), b = screen({toX, 0, 4});
      glm::dvec3 sum(0), sumSq(0);
      int n = 0;
      for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) {
        for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) {
          glm::dvec3 c(at(shot, x, y));
          sum += c;
          sumSq += c * c;
          ++n;
        }
      }
      const glm::dvec3 m = sum / double(n), sd = glm::sqrt(sumSq / double(n) - m * m);
      const glm::dvec3 expected = glm::dvec3(colour) * (0.2 + std::sqrt(0.5)) * 255.0;
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[c], expected[c], expected[c] * 0.15 + 2) << "channel " << c;
      return sd.x;
    };
    // West of the last painted column of vertices (x = -5) and east of the first plain one.
    EXPECT_GT(half(-8.5f, -5.5f, glm::vec3(field->layers[0])), 6) << "the furrows are textured";
    EXPECT_LT(half(1, 8, glm::vec3(field->colour)), 2) << "the plain colour is not";
  }
}

}  // namespace
}  // namespace engine

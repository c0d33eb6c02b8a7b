// The menu as a player sees it in a real window under a private Xvfb: the privacy notice of a
// first start, the main panel over the farm yard, and the garage, each checked by region and
// colour at half the reference size. The frames are left as PNGs in the test temp directory.

#include "ScreenPatch.h"
#include "support/RealWindowTest.h"

#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/persist/Settings.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using MenuScreenshot = engine::test::RealWindowTest;

class Shots {
 public:
  explicit Shots(const std::filesystem::path& dir) : dir_(dir) {}
  std::optional<engine::Texture> take(furrow::Session& session, const std::string& name) {
    std::string error;
    const std::string file = (dir_ / (name + ".png")).string();
    EXPECT_TRUE(session.screenshot(file, error)) << error;
    return engine::Texture::loadPng(file, &error);
  }

 private:
  std::filesystem::path dir_;
};

bool greenish(glm::vec3 c) { return c.y > c.x + 0.15f && c.y > c.z + 0.15f; }

}  // namespace

TEST_F(MenuScreenshot, TheNoticeTheMainPanelAndTheGarageAreWhereAPlayerLooks) {
  if (!displayReady()) GTEST_SKIP() << "no X display for a real window: " << displayProblem();

  const auto dir = std::filesystem::path(testing::TempDir()) / "furrow_menu_shot";
  std::filesystem::remove_all(dir);
  furrow::Session::Config config;
  config.dataDir = (dir / "data").string();
  config.width = 960;
  config.height = 540;
  std::string error;
  auto session = furrow::Session::create(config, error);
  ASSERT_TRUE(session) << error;
  Shots shots(dir);
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) session->frame(1.0 / 60);
  };
  auto press = [&](const char* path) {
    engine::Object* button = session->world().findPath(path);
    ASSERT_TRUE(button) << path;
    EXPECT_TRUE(session->ui().press(*button)) << path;
    run(2);
  };

  session->world().loadScene("Menu");
  run(20);
  std::optional<engine::Texture> notice = shots.take(*session, "privacy");
  ASSERT_TRUE(notice);
  // The notice's cream card in the middle, the farm dimmed around it.
  const glm::vec3 card = patch(*notice, 480, 180);
  EXPECT_GT(card.x + card.y + card.z, 2.5f) << "a light card";
  const glm::vec3 around = patch(*notice, 900, 500);
  EXPECT_LT(around.x + around.y + around.z, 1.4f) << "the dimmed yard";

  press("Canvas/Privacy/Card/Accept");
  std::optional<engine::Texture> main = shots.take(*session, "main");
  ASSERT_TRUE(main);
  // PLAY, green, at the left (100..700 by 450..660 of the reference, so half that here); the sky
  // blue above the yard on the right.
  EXPECT_TRUE(greenish(patch(*main, 100, 277))) << "the Play button";
  const glm::vec3 sky = patch(*main, 700, 15);
  EXPECT_GT(sky.z, sky.x + 0.1f);
  // The title's gold letters sit over the top left.
  bool gold = false;
  for (int x = 40; x < 400 && !gold; x += 3) {
    const glm::vec4 c = main->getPixel(x, 70);
    gold = c.x > 0.85f && c.y > 0.7f && c.z < 0.45f;
  }
  EXPECT_TRUE(gold) << "the Furrow title";

  press("Canvas/Main/Play");
  run(30);
  std::optional<engine::Texture> garage = shots.take(*session, "garage");
  ASSERT_TRUE(garage);
  // The info card, dark, at the left; the main button (a green buy or an orange select) at the
  // bottom right; the cash bar, dark, at the top right.
  const glm::vec3 info = patch(*garage, 160, 270);
  EXPECT_LT(info.x + info.y + info.z, 1.0f) << "the info card";
  const glm::vec3 select = patch(*garage, 960 - 200, 540 - 100);
  EXPECT_GT(select.x, select.z + 0.3f) << "the select button of the owned first tractor";
  const glm::vec3 cash = patch(*garage, 960 - 200, 62);
  EXPECT_LT(cash.x + cash.y + cash.z, 1.2f) << "the cash bar";
}

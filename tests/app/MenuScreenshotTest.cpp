// The menu as a player sees it in a real window: the privacy notice of a first start, the main
// panel over the farm yard, and the garage, each checked by region and colour at half the
// reference size.

#include "ScreenshotFixture.h"

#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace {

using furrowtest::patch;

class MenuScreenshot : public furrowtest::ScreenshotTest {
 protected:
  void press(const char* path) {
    engine::Object* button = session->world().findPath(path);
    ASSERT_TRUE(button) << path;
    EXPECT_TRUE(session->ui().press(*button)) << path;
  }
};

bool greenish(glm::vec3 c) { return c.y > c.x + 0.15f && c.y > c.z + 0.15f; }

}  // namespace

TEST_F(MenuScreenshot, TheNoticeTheMainPanelAndTheGarageAreWhereAPlayerLooks) {
  if (!displayReady()) GTEST_SKIP() << "no X display for a real window: " << displayProblem();

  ASSERT_NO_FATAL_FAILURE(open("Menu", "furrow_menu_shot"));
  auto notice = shoot("privacy.png");
  ASSERT_TRUE(notice) << error;
  // The notice's cream card in the middle, the yard dimmed around it.
  const glm::vec3 card = patch(*notice, 480, 180);
  EXPECT_GT(card.x + card.y + card.z, 2.5f) << "a light card";
  const glm::vec3 around = patch(*notice, 900, 500);
  EXPECT_LT(around.x + around.y + around.z, 1.4f) << "the dimmed yard";

  ASSERT_NO_FATAL_FAILURE(press("Canvas/Privacy/Card/Accept"));
  auto main = shoot("main.png");
  ASSERT_TRUE(main) << error;
  // PLAY, green, at the left (100..700 by 450..660 of the reference, so half that here); the sky
  // blue above the yard on the right; the title's gold letters over the top left.
  EXPECT_TRUE(greenish(patch(*main, 100, 277))) << "the Play button";
  const glm::vec3 sky = patch(*main, 700, 15);
  EXPECT_GT(sky.z, sky.x + 0.1f);
  bool gold = false;
  for (int x = 40; x < 400 && !gold; x += 3) {
    const glm::vec4 c = main->getPixel(x, 70);
    gold = c.x > 0.85f && c.y > 0.7f && c.z < 0.45f;
  }
  EXPECT_TRUE(gold) << "the Furrow title";

  ASSERT_NO_FATAL_FAILURE(press("Canvas/Main/Play"));
  auto garage = shoot("garage.png");
  ASSERT_TRUE(garage) << error;
  // The info card, dark, at the left; the main button at the bottom right, orange (the owned
  // first tractor is selected, not bought); the cash bar, dark, at the top right.
  const glm::vec3 info = patch(*garage, 160, 270);
  EXPECT_LT(info.x + info.y + info.z, 1.0f) << "the info card";
  const glm::vec3 select = patch(*garage, 960 - 200, 540 - 100);
  EXPECT_GT(select.x, select.z + 0.3f) << "the select button";
  const glm::vec3 cash = patch(*garage, 960 - 200, 62);
  EXPECT_LT(cash.x + cash.y + cash.z, 1.2f) << "the cash bar";
}

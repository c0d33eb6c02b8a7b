// What a session puts over every scene: the notice that progress is not being saved, shown on the
// menu and on the gameplay HUD alike, clear of the touch controls, and only while it is true.

#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/persist/SqliteSettings.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include "engine/persist/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A screen rectangle. The comparisons are strict, so two boxes that merely share an edge, such as
// x 0..10 and 10..20, do not overlap.
struct Box {
  glm::vec2 min, max;
  bool overlaps(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
};

// Starts from the first corner and grows to take in the others, so the corners may come in any
// order and the screen origin is not pulled in. A turned quad gives its enclosing rectangle.
Box screenBox(engine::Object& object) {
  const auto quad = engine::RectTransform::geometryOf(object).screenQuad();
  Box b{quad[0], quad[0]};
  for (const glm::vec2& p : quad) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

class SessionNotice : public testing::Test {
 protected:

  // Each call opens on the fixture's one folder. A failed create is recorded but does not stop the
  // test, so callers must assert the pointer before using it.
  std::unique_ptr<furrow::Session> open() {
    furrow::Session::Config config;
    config.headless = true;
    config.dataDir = dir_.path().string();
    config.width = 1920;
    config.height = 1080;
    std::string error;
    auto s = furrow::Session::create(config, error);
    EXPECT_TRUE(s) << error;
    return s;
  }
  static void load(furrow::Session& s, const char* scene) {
    s.world().loadScene(scene);
    for (int i = 0; i < 3; ++i) s.frame(1.0 / 60);
  }
  static engine::Object* panel(furrow::Session& s) { return s.world().findPath("SaveNotice/Canvas/Panel"); }

  test::TempDir dir_;
};

// Nothing a finger can use in the scene's canvas, on any of its panels, lies under the notice.
void expectClearOfControls(furrow::Session& s, engine::Object& notice) {
  const Box box = screenBox(notice);
  engine::Object* canvas = s.world().findPath("Canvas");
  ASSERT_TRUE(canvas);
  const auto controls = canvas->getComponentsInChildren<engine::PointerHandler>(true);
  // Without a lower bound on the count, an empty list would let the loop below pass having
  // compared nothing.
  EXPECT_GT(controls.size(), 10u);
  for (engine::PointerHandler* handler : controls) {
    // A handler pointer gives no direct way to its object, so this casts across to Component; it
    // relies on the handlers in the canvas being components too.
    engine::Object& control = dynamic_cast<engine::Component*>(handler)->object();
    EXPECT_FALSE(box.overlaps(screenBox(control))) << control.path();
  }
  const glm::vec2 centre = (box.min + box.max) * 0.5f;
  engine::Object* hit = s.ui().hit(centre);
  EXPECT_TRUE(!hit || !hit->transform().isChildOf(notice.transform())) << "the notice takes no touches";
}

TEST_F(SessionNotice, ShowsOnTheMenuAndTheHudWhileTheFolderIsInUse) {
  // Must open the folder before the session does and stay alive to the end of the test, as this is
  // what makes the folder count as in use.
  engine::SqliteSettings otherGame(dir_.path());
  auto s = open();
  ASSERT_TRUE(s);
  load(*s, "Menu");
  ASSERT_TRUE(panel(*s));
  EXPECT_TRUE(panel(*s)->activeInHierarchy());
  auto* message = s->world().findPath("SaveNotice/Canvas/Panel/Message")->getComponent<engine::Text>();
  EXPECT_EQ(message->text, "Progress cannot be saved: the save folder is in use by another running game");
  expectClearOfControls(*s, *panel(*s));

  load(*s, "Gameplay");
  const auto roots = s->world().roots();
  EXPECT_EQ(std::count_if(roots.begin(), roots.end(), [](engine::Object* o) { return o->name() == "SaveNotice"; }), 1)
      << "one notice, kept across scene loads";
  ASSERT_TRUE(panel(*s));
  EXPECT_TRUE(panel(*s)->activeInHierarchy());
  expectClearOfControls(*s, *panel(*s));
}

TEST_F(SessionNotice, StaysHiddenWhileSavingWorks) {
  auto s = open();
  ASSERT_TRUE(s);
  load(*s, "Menu");
  // Checked apart from its visibility, so a missing notice cannot pass for a hidden one.
  ASSERT_TRUE(panel(*s));
  EXPECT_FALSE(panel(*s)->activeInHierarchy());
}

}  // namespace

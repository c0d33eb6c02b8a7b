#include "ControlsFixture.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace inputtest {
namespace {

// A 400-pixel wheel centred at (600, 500) of the reference screen.
class Wheel : public ControlsFixture {
 protected:
  static constexpr glm::vec2 kCentre{600, 500};

  Wheel() {
    // Every move counts as a drag, so a test can move the finger by a few pixels.
    ui.dragThreshold = 1;
    // It turns about its centre, as the scene's wheel does.
    engine::RectTransform& rect = box("Wheel", kCentre, {400, 400});
    rect.pivot = {0.5f, 0.5f};
    rect.object().addComponent<engine::Image>();
    wheel = &rect.object().addComponent<InputSteer>();
    step();
  }

  /// The screen point at `degrees` clockwise from twelve o'clock, `radius` from the centre.
  static glm::vec2 at(float degrees, float radius = 150) {
    const float a = glm::radians(degrees);
    return kCentre + glm::vec2(std::sin(a), -std::cos(a)) * radius;
  }
  void down(glm::vec2 p) {
    ui.pointerDown(1, p.x, p.y);
    step();
  }
  void move(glm::vec2 p) {
    ui.pointerMove(1, p.x, p.y);
    step();
  }
  void up(glm::vec2 p) {
    ui.pointerUp(1, p.x, p.y);
    step();
  }
  float graphic() const { return wheel->transform().eulerAngles().z; }

  InputSteer* wheel = nullptr;
};

TEST_F(Wheel, TurnsWithTheFingerUpToItsLimit) {
  down(at(45));
  move(at(135));
  EXPECT_NEAR(wheel->steeringWheelAngle, 90, 1e-3f) << "a quarter clockwise on the right half";
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.33f);
  EXPECT_NEAR(graphic(), 90, 1e-3f) << "the graphic turns clockwise with it";

  // On round past six o'clock and up the left half: another 180, held at 270.
  move(at(175));
  move(at(200));
  move(at(300));
  move(at(350));
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 270);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 1);
  up(at(350));
  EXPECT_FALSE(wheel->steeringWheelPressed) << "the end of the drag lets go";
}

TEST_F(Wheel, LetGoItSpringsBackTwentyDegreesAFrame) {
  wheel->steeringWheelAngle = 135;
  std::vector<float> seen;
  for (int i = 0; i < 7; ++i) {
    step();
    seen.push_back(wheel->steeringWheelAngle);
  }
  EXPECT_EQ(seen, (std::vector<float>{115, 95, 75, 55, 35, 15, 0}));
  EXPECT_NEAR(graphic(), 15, 1e-3f) << "the graphic follows the last step one frame later";
  step();
  EXPECT_NEAR(graphic(), 0, 1e-3f);
  wheel->steeringWheelAngle = -30;
  step();
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, -10);
}

TEST_F(Wheel, TheDeadZoneTurnsNothingAndLeavingItDoesNotJump) {
  down(kCentre + glm::vec2(3, 0));
  move(kCentre + glm::vec2(0, 3));
  move(kCentre + glm::vec2(-3, -1));
  EXPECT_EQ(wheel->steeringWheelAngle, 0);
  move(kCentre + glm::vec2(-99, -33));
  EXPECT_EQ(wheel->steeringWheelAngle, 0) << "the same direction out of the dead zone";
}

TEST_F(Wheel, TheAxisIsInHundredthsWithHalvesToEven) {
  struct Case {
    float angle, axis;
  };
  // 6.75 and 4.05 degrees are 2.5 and 1.5 hundredths; 1.35 is 0.5.
  for (const Case& c : {Case{6.75f, 0.02f}, Case{4.05f, 0.02f}, Case{1.35f, 0}, Case{-6.75f, -0.02f}, Case{270, 1}}) {
    wheel->steeringWheelAngle = c.angle;
    EXPECT_FLOAT_EQ(wheel->steerAxis(), c.axis) << c.angle << " degrees";
  }
}

TEST_F(Wheel, ATapWithoutADragKeepsItHeldUntilADragEnds) {
  down(at(45));
  move(at(90));
  up(at(90));
  EXPECT_FALSE(wheel->steeringWheelPressed);
  EXPECT_NEAR(wheel->steeringWheelAngle, 25, 1e-3f) << "45, and one frame of spring-back";
  down(at(90));
  up(at(90));
  step(10);
  EXPECT_TRUE(wheel->steeringWheelPressed);
  EXPECT_NEAR(wheel->steeringWheelAngle, 25, 1e-3f) << "no spring-back while held";
  wheel->setEnabled(false);
  EXPECT_FALSE(wheel->steeringWheelPressed) << "switching the wheel off lets it go";
}

TEST_F(Wheel, ItsCentreIsTakenAtEachGrabSoAResizedScreenStillTurnsItRight) {
  ui.setScreenSize(960, 540);  // half the reference: the wheel is now centred at (300, 250)
  step();
  const glm::vec2 c = kCentre / 2.f;
  ui.pointerDown(1, c.x + 50, c.y - 50);
  step();
  EXPECT_NEAR(wheel->steeringWheelCenter.x, c.x, 1e-3f);
  EXPECT_NEAR(wheel->steeringWheelCenter.y, c.y, 1e-3f);
  ui.pointerMove(1, c.x + 50, c.y + 50);
  step();
  EXPECT_NEAR(wheel->steeringWheelAngle, 90, 1e-3f);
}

}  // namespace
}  // namespace inputtest

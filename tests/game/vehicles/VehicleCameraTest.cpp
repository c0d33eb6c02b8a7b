// The follow camera's views, its touch orbit and double-tap reset, and FollowAngle. The level
// flow's use of the camera (first view, reverse swing, celebration orbit) is in LevelAidsTest.

#include "game/gameplay/GameplayFixture.h"

#include "engine/core/Math.h"
#include "game/menu/AudioController.h"
#include "game/vehicles/CameraViews.h"
#include "game/vehicles/FollowAngle.h"

namespace gameplaytest {
namespace {

// Runs the fixture's vehicle camera against a bare car at height 1, and FollowAngle in a small
// world of its own. A camera test fills the car's CamViews first and then calls changeTarget,
// since that call already applies one of the views. From there the test switches views, feeds the
// touch axes or taps, and reads the camera's transform and counters directly.
class VehicleCamera : public GameplayTest {
 protected:
  VehicleCamera() : camera(*gm->vehicleCamera) {
    car.transform().setPosition({0, 1, 0});
    views = &car.addComponent<CameraViews>();
  }
  // Stops the sound it finds playing, so the next call reports only a click started since this
  // one.
  bool clicked() {
    bool playing = AudioController::Instance && AudioController::Instance->ButtonClick->isPlaying();
    if (playing) AudioController::Instance->ButtonClick->stop();
    return playing;
  }
  /// Frames of `seconds` each, below the cap on a frame's length.
  void frames(int n, double seconds) { world.runFrames(n, seconds); }

  kr_VehicleCamera& camera;
  engine::Object& car = world.createObject("Car");
  CameraViews* views = nullptr;
};

TEST_F(VehicleCamera, WithOneViewEveryChangeStaysOnItYetShowsAnAdvertAndClicks) {
  views->CamViews = {{6, 2}};
  camera.changeTarget(&car.transform());
  for (int i = 0; i < 3; ++i) {
    const int adverts = ads->interstitialCount();
    // Drops a click left over from before, so the check after the change can only see the new one.
    clicked();
    camera.ChangeCameraView();
    EXPECT_EQ(camera._viewCounter, 0);
    EXPECT_EQ(ads->interstitialCount(), adverts + 1);
    EXPECT_TRUE(clicked());
  }
  EXPECT_TRUE(camera.HasCall("ChangeCameraView")) << "the HUD's view button reaches it by name";
}

TEST_F(VehicleCamera, AViewCanRideOnTheVehicleAndTurnsThePivot) {
  engine::Object& pivot = world.createObject("Pivot", &camera.transform());
  camera.pivot = &pivot;
  CamConfig riding{4, 2, 7, 8, {20, 0, 0}, true};
  // With two views changeTarget ends on the second, so the riding view is listed there and the
  // next ChangeCameraView wraps round to the free one.
  views->CamViews = {{6, 2, 1, 1}, riding};
  camera.changeTarget(&car.transform());
  EXPECT_EQ(camera.transform().parent(), &car.transform());
  EXPECT_NEAR(pivot.transform().localEulerAngles().x, 20, 1e-3f);
  // Zeroed so that SetParent has to bring back the 7 and 8 of the riding view.
  camera.rotationDamping = camera.heightDamping = 0;
  camera.SetParent();
  EXPECT_EQ(camera.rotationDamping, 7) << "the view's damping again";
  EXPECT_EQ(camera.heightDamping, 8);
  camera.ChangeCameraView();
  EXPECT_EQ(camera.transform().parent(), nullptr) << "a free view detaches it";
  // The car's height 1 plus the free view's height 2.
  EXPECT_NEAR(camera.transform().position().y, 3, 1e-4f);
}

TEST_F(VehicleCamera, TheTouchOrbitTurnsAndClimbsWithinItsBoundsAndADoubleTapResetsIt) {
  views->CamViews = {{10, 2}};
  camera.changeTarget(&car.transform());
  camera.MaxHeight = 4;
  input.holdAxis("Horizontal1", 10);
  input.holdAxis("Vertical1", 5);
  camera.TouchCamera();
  EXPECT_EQ(camera.tempRotation, 30) << "3 degrees a unit";
  EXPECT_EQ(camera.tempheight, 4) << "kept under MaxHeight";
  const glm::vec3 p = camera.transform().position();
  EXPECT_NEAR(glm::distance(glm::vec2(p.x, p.z), glm::vec2(0)), 10, 1e-3f);
  EXPECT_NEAR(p.y, 5, 1e-4f) << "the target's height + tempheight";
  // The car stands at x = z = 0, so the negated position is the flat direction from the camera to
  // the car.
  EXPECT_NEAR(engine::signedAngle(engine::kForward, -glm::vec3(p.x, 0, p.z), engine::kUp), 30, 1e-2f);
  input.holdAxis("Vertical1", -50);
  camera.TouchCamera();
  EXPECT_EQ(camera.tempheight, 2) << "kept over the view's height";
  input.releaseAxis("Horizontal1");
  input.releaseAxis("Vertical1");

  struct Case {
    double gap;
    bool resets;
  };
  // Each gap is run as two equal frames, 0.2 s or 0.35 s long, so the limit for a double tap lies
  // between 0.4 s and 0.7 s.
  for (const Case& c : {Case{0.4, true}, Case{0.7, false}}) {
    SCOPED_TRACE(c.gap);
    camera.tempRotation = 30;
    camera.tapGap = 0;
    camera.ResetPosition();
    frames(2, c.gap / 2);
    camera.ResetPosition();
    EXPECT_EQ(camera.tempRotation == 0, c.resets);
    frames(12, 0.25);  // let the taps run out
  }
}

TEST(FollowAngleTest, CopiesOneAngleOfItsTargetXFirst) {
  engine::World world;
  engine::Object& leader = world.createObject("Leader");
  leader.transform().setLocalEulerAngles({10, 20, 30});
  auto& follower = world.createObject("Follower").addComponent<FollowAngle>();
  follower.Target = &leader;
  follower.transform().setLocalEulerAngles({1, 2, 3});
  struct Case {
    bool x, y, z;
    glm::vec3 expected;
  };
  // Each case sets one more flag of higher rank and leaves the lower ones on: Y beats Z, and X
  // beats both.
  for (const Case& c : {Case{false, false, true, {1, 2, 30}}, Case{false, true, true, {1, 20, 3}},
                        Case{true, true, true, {10, 2, 3}}}) {
    // Undoes the angle copied by the case before, which would otherwise still show in this one.
    follower.transform().setLocalEulerAngles({1, 2, 3});
    follower.X = c.x;
    follower.Y = c.y;
    follower.Z = c.z;
    world.runFrames(1);
    const glm::vec3 got = follower.transform().localEulerAngles();
    EXPECT_NEAR(glm::distance(got, c.expected), 0, 1e-3f) << c.x << c.y << c.z;
  }
}

}  // namespace
}  // namespace gameplaytest

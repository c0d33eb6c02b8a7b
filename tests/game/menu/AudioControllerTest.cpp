// The sound service: its switches on a fresh or damaged store, the mixer's volume parameters,
// the real-time pause mute, and the one instance that outlives scene loads.

#include "game/menu/AudioController.h"

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Spawn.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/World.h"
#include "engine/persist/MemorySettings.h"
#include "game/menu/MenuComponents.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"
#include "game/gameplay/GameplayFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Builds the service from a template written to a temporary folder, with settings held in memory.
// Tests fill the store first and call start() afterwards, because the switches are read when the
// controller is created.
class AudioService : public ::testing::Test {
 protected:
  // An eighth of a second, exact in binary, so half a second of real time is four frames.
  static constexpr double kFrame = 0.125;

  AudioService() {
    assets.write("templates/AudioController.json", R"({"name": "AudioController",
      "components": [{"type": "AudioController", "fields": {"BackGroundMusic": "AudioController/Music:AudioSource",
                                                            "ButtonClick": "AudioController/Click:AudioSource"}}],
      "children": [{"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "music", "loop": true, "group": "Music"}}]},
                   {"name": "Click", "components": [{"type": "AudioSource", "fields": {"clip": "click", "playOnEnable": false}}]}]})");
    // The component types have to be known to the library before a template that names them is
    // spawned.
    engine::registerEngineComponents(library.components());
    registerMenuComponents(library.components());
    world.addSubsystem(store);
    world.addSubsystem(library);
    world.addSubsystem(audio);
    // The scene brings its own copy of the controller, so that loading it while one is alive puts
    // two in the world.
    world.registerScene("Menu", [](engine::World& w) {
      w.createObject("MenuRoot");
      engine::spawnTemplate(w, AudioController::kTemplate);
    });
  }
  // Members are destroyed in reverse order of declaration, so the audio system would go before the
  // world. Destroying the objects here lets them go while every subsystem still exists.
  ~AudioService() override { world.destroyAll(); }

  AudioController& start() {
    // The first call creates the controller from its template, and later ones return the same
    // object. The frame after it lets the settings reach the mixer before a test looks.
    AudioController* made = AudioController::instance(world);
    EXPECT_TRUE(made);
    frame();
    return *made;
  }
  void frame(int n = 1) { world.runFrames(n, kFrame); }
  float db(std::string_view parameter) {
    // 99 lies outside the -80 to 0 dB used here, so a parameter that was not found cannot pass for
    // a real volume.
    float value = 99;
    EXPECT_TRUE(audio.mixer().getFloat(parameter, value));
    return value;
  }
  float listener() { return audio.mixer().listenerVolume(); }

  gameplaytest::TempAssets assets;
  engine::MemorySettings settings;
  Store store{settings};
  engine::AssetLibrary library{assets.dir()};
  engine::World world;
  engine::AudioSystem audio{world, true};
};

TEST_F(AudioService, TheSwitchesAreCreatedAtCreationAndDriveTheMixer) {
  using StoredKeys::IsMusicAuio;
  using StoredKeys::IsSoundAuio;
  struct Case {
    const char* what;
    // An empty optional means that the key is absent, which is not the same as a stored 0: a
    // missing music switch resets both switches, a music switch stored as 0 resets neither.
    std::optional<float> musicBefore, soundBefore;
    float musicAfter, soundAfter;
    float bgDb;
  };
  const Case cases[] = {
      {"a fresh store gets both at 1.0: full volume", {}, {}, 1, 1, 0},
      {"music lost while sound was off: both come back on", {}, 0.0f, 1, 1, 0},
      {"music off, sound on", 0.0f, 1.0f, 0, 1, -80},
      {"music on, sound lost: only the music switch is looked at", 1.0f, {}, 1, 0, 0},
      {"a value beyond 1 is full volume, not louder", 3.0f, 1.0f, 3, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The controller has to go before the store is cleared, or start() would return the old one,
    // which has already read its switches.
    world.destroyAll();
    settings.deleteAll();
    if (c.musicBefore) IsMusicAuio().set(settings, *c.musicBefore);
    if (c.soundBefore) IsSoundAuio().set(settings, *c.soundBefore);
    start();
    EXPECT_EQ(IsMusicAuio().get(settings), c.musicAfter);
    EXPECT_EQ(IsSoundAuio().get(settings), c.soundAfter);
    EXPECT_EQ(db(engine::AudioSystem::kMusicVolume), c.bgDb);
    // Maps a switch of 1 to 1 × 80 - 80 = 0 dB and a switch of 0 to -80 dB. A lost sound switch
    // stays unwritten and reads 0, so that case ends up silent.
    EXPECT_EQ(db(engine::AudioSystem::kEffectsVolume), c.soundAfter * 80 - 80);
  }
}

TEST_F(AudioService, MusicSwitchedOffStaysOffAcrossASceneLoadAndTheSecondCopyGoes) {
  StoredKeys::IsMusicAuio().set(settings, 0.0f);
  StoredKeys::IsSoundAuio().set(settings, 1.0f);
  AudioController& first = start();
  // Switching the music off turns the mixer down and does not stop the source, so the track goes
  // on playing unheard.
  ASSERT_TRUE(first.BackGroundMusic->isPlaying());
  EXPECT_EQ(db(engine::AudioSystem::kMusicVolume), -80);

  world.loadScene("Menu");
  frame(2);
  EXPECT_EQ(AudioController::instance(world), &first) << "the first keeps the slot";
  EXPECT_EQ(world.findAll<AudioController>(true).size(), 1u) << "the scene's copy removed itself";
  EXPECT_TRUE(first.BackGroundMusic->isPlaying()) << "the first keeps playing";
  EXPECT_EQ(db(engine::AudioSystem::kMusicVolume), -80);
  EXPECT_EQ(db(engine::AudioSystem::kEffectsVolume), 0);
}

// Four frames of 0.125 s are the half second within which the service has to notice a change, in
// either direction.
TEST_F(AudioService, PausingSilencesEverythingWithinHalfARealSecondAndResumingRestores) {
  start();
  ASSERT_EQ(listener(), 1);
  world.time().setTimeScale(0);
  frame(4);
  EXPECT_EQ(listener(), 0) << "scaled time stands still, the check runs on real time";
  world.time().setTimeScale(1);
  frame(4);
  EXPECT_EQ(listener(), 1);
  // A scale close to zero, to show that slow motion does not count as a pause.
  world.time().setTimeScale(0.01f);
  frame(4);
  EXPECT_EQ(listener(), 1) << "only a stopped game is silent";
}

TEST_F(AudioService, SetVolumeMuteSetsEveryEffectButLeavesTheMusic) {
  AudioController& controller = start();
  auto& other = world.createObject("Horn").addComponent<engine::AudioSource>();
  controller.SetVolumeMute(0);
  // Three sources: the template's music and click, and the horn made above. The horn is created
  // before the call so that it is among those collected.
  EXPECT_EQ(controller.Audios.size(), 3u);
  EXPECT_EQ(other.settings().volume, 1) << "0 only collects";
  controller.SetVolumeMute(0.25f);
  EXPECT_EQ(other.settings().volume, 0.25f);
  EXPECT_EQ(controller.ButtonClick->settings().volume, 0.25f);
  // The music source is in the collected list as well, yet it is passed over when the volume is
  // set.
  EXPECT_EQ(controller.BackGroundMusic->settings().volume, 1);
}

}  // namespace

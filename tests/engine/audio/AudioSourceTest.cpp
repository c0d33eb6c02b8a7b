#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A headless world with its audio system, and a way to hear what the mixer puts out.
struct AudioRig {
  World world;
  AudioSystem audio{world, /*headless=*/true};

  AudioRig() { world.addSubsystem(audio); }

  AudioSource& source(Object& object, AudioSource::Settings settings) {
    return object.addComponent<AudioSource>(std::move(settings));
  }
  AudioSource& source(AudioSource::Settings settings) { return source(world.createObject("Sound"), std::move(settings)); }

  // The loudness (RMS over both channels) of `frames` of the mix, as the sound card would hear
  // it, once gain glides have settled.
  float loudness(int frames = 4096) {
    auto& device = dynamic_cast<NullAudioDevice&>(audio.device());
    device.render(2 * Mixer::kRampFrames);
    const std::vector<float> out = device.render(frames);
    double sum = 0;
    for (float s : out) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(out.size())));
  }
};

AudioSource::Settings looping(std::string recipe, std::string group = "Effects") {
  AudioSource::Settings s;
  s.clip = std::move(recipe);
  s.loop = true;
  s.group = std::move(group);
  return s;
}

// Clearly audible, as opposed to exactly silent.
constexpr float kAudible = 1e-3f;

TEST(AudioSystem, MakesTheStandardLayoutWithoutSceneData) {
  AudioRig rig;
  Mixer& mixer = rig.audio.mixer();
  for (const char* group : {"Master", "Music", "Effects"}) EXPECT_TRUE(mixer.hasGroup(group)) << group;
  for (const char* parameter : {"bgVolume", "otherVolume"}) {
    float db = 1234;
    EXPECT_TRUE(mixer.getFloat(parameter, db)) << parameter;
    EXPECT_EQ(db, 0.0f) << parameter;
  }
  ASSERT_TRUE(mixer.setFloat("bgVolume", kSilenceDb));
  EXPECT_EQ(mixer.chainGain("Music"), 0.0f);
  EXPECT_EQ(mixer.chainGain("Effects"), 1.0f);
  ASSERT_TRUE(mixer.setFloat("otherVolume", kSilenceDb));
  EXPECT_EQ(mixer.chainGain("Effects"), 0.0f);
  EXPECT_EQ(rig.world.subsystem<AudioSystem>(), &rig.audio);
}

TEST(AudioSystem, LeavesTheWorldWhenDestroyed) {
  World world;
  {
    AudioSystem audio(world, true);
    world.addSubsystem(audio);
  }
  EXPECT_EQ(world.subsystem<AudioSystem>(), nullptr);
  world.runFrames(2);
}

TEST(AudioSource, PlaysOnEnableAndIsHeard) {
  AudioRig rig;
  AudioSource& engine = rig.source(looping("engine"));
  EXPECT_TRUE(engine.isPlaying());
  EXPECT_EQ(rig.audio.mixer().voiceCount(), 1);
  EXPECT_GT(rig.loudness(), kAudible);
  engine.stop();
  EXPECT_FALSE(engine.isPlaying());
  EXPECT_EQ(rig.loudness(), 0.0f);
  engine.play();
  EXPECT_TRUE(engine.isPlaying());
}

// Every way a source's object or the source itself goes away or goes quiet: the sound stops at
// once, and the voice is freed exactly when the source is destroyed.
TEST(AudioSource, StopsWhenDisabledDeactivatedOrDestroyed) {
  struct Case {
    const char* what;
    std::function<void(World&, Object& parent, Object& child, AudioSource&)> act;
    int voicesAfterFrame;
  };
  const Case cases[] = {
      {"source disabled", [](World&, Object&, Object&, AudioSource& s) { s.setEnabled(false); }, 1},
      {"object deactivated", [](World&, Object&, Object& c, AudioSource&) { c.setActive(false); }, 1},
      {"parent deactivated", [](World&, Object& p, Object&, AudioSource&) { p.setActive(false); }, 1},
      {"source destroyed", [](World& w, Object&, Object&, AudioSource& s) { w.destroy(s); }, 0},
      {"object destroyed", [](World& w, Object&, Object& c, AudioSource&) { w.destroy(c); }, 0},
      {"parent destroyed", [](World& w, Object& p, Object&, AudioSource&) { w.destroy(p); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioRig rig;
    Object& parent = rig.world.createObject("Tractor");
    Object& child = rig.world.createObject("Engine", &parent.transform());
    AudioSource& source = rig.source(child, looping("engine"));
    Ref<AudioSource> ref(source);
    rig.world.runFrames(3);
    ASSERT_TRUE(source.isPlaying());

    c.act(rig.world, parent, child, source);
    rig.world.runFrames(1);
    EXPECT_EQ(rig.audio.mixer().voiceCount(), c.voicesAfterFrame);
    EXPECT_EQ(rig.loudness(), 0.0f);
    if (ref) {
      EXPECT_FALSE(ref->isPlaying());
    }
  }
}

TEST(AudioSource, PlayOnEnableFollowsTheObjectBecomingActive) {
  struct Case {
    bool playOnEnable;
    bool activeAtCreation;
    bool playingAtCreation;
    bool playingOnceActive;
  };
  const Case cases[] = {
      {true, true, true, true},
      {true, false, false, true},   // waits for its object
      {false, true, false, false},  // waits for play()
      {false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "playOnEnable " << c.playOnEnable << ", active " << c.activeAtCreation);
    AudioRig rig;
    Object& object = rig.world.createObject("Radio");
    object.setActive(c.activeAtCreation);
    AudioSource::Settings settings = looping("engine");
    settings.playOnEnable = c.playOnEnable;
    AudioSource& source = rig.source(object, settings);
    EXPECT_EQ(source.isPlaying(), c.playingAtCreation);
    object.setActive(true);
    EXPECT_EQ(source.isPlaying(), c.playingOnceActive);
  }

  // Enabled again, it starts over from the beginning.
  AudioRig rig;
  AudioSource& source = rig.source(looping("engine"));
  rig.world.runFrames(20);
  ASSERT_GT(source.time(), 0.3);
  source.setEnabled(false);
  source.setEnabled(true);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0);
}

TEST(AudioSource, PlayIsRefusedWhileDisabledOrInactive) {
  AudioRig rig;
  AudioSource::Settings settings = looping("engine");
  settings.playOnEnable = false;
  AudioSource& source = rig.source(settings);
  LogCapture log;
  source.setEnabled(false);
  source.play();
  EXPECT_FALSE(source.isPlaying());
  source.setEnabled(true);
  source.object().setActive(false);
  source.play();
  EXPECT_FALSE(source.isPlaying());
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("'Sound' is disabled or inactive", LogLevel::Warning));
  source.object().setActive(true);
  source.play();
  EXPECT_TRUE(source.isPlaying());
}

// A one-shot ends after its own length of real time, whatever the time scale does to game time
// and however long the frames are: a paused game still hears its click end.
TEST(AudioSource, OneShotEndsAfterItsLengthInRealTime) {
  struct Case {
    float timeScale;
    double frameSeconds;
    int framesStillPlaying;  // real time just short of 0.1 s
    int framesEnded;         // real time past 0.1 s
  };
  const Case cases[] = {
      {0.0f, kFrame, 5, 7},
      {1.0f, kFrame, 5, 7},
      {4.0f, kFrame, 5, 7},
      {0.0f, 0.045, 2, 3},  // frames are not capped for audio as they are for game time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale << ", frames of " << c.frameSeconds << " s");
    AudioRig rig;
    rig.world.time().setTimeScale(c.timeScale);
    rig.world.time().setMaximumDeltaTime(0.01f);
    AudioSource::Settings click;
    click.clip = "click";
    click.clipLength = 0.1f;
    AudioSource& source = rig.source(click);
    ASSERT_TRUE(source.isPlaying());

    rig.world.runFrames(c.framesStillPlaying, c.frameSeconds);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), c.framesStillPlaying * c.frameSeconds, 1e-4);
    rig.world.runFrames(c.framesEnded - c.framesStillPlaying, c.frameSeconds);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(rig.audio.mixer().voiceCount(), 1);  // ended, not freed: it can play again
    source.play();
    EXPECT_TRUE(source.isPlaying());
  }
}

// The game's two volume switches, as their mixer parameters, and what each lets through.
TEST(AudioSource, ExposedParametersSilenceTheirGroupOnly) {
  struct Case {
    float bgVolume, otherVolume;
    bool musicHeard, effectsHeard;
  };
  const Case cases[] = {
      {0, 0, true, true},
      {kSilenceDb, 0, false, true},
      {0, kSilenceDb, true, false},
      {kSilenceDb, kSilenceDb, false, false},
  };
  AudioRig rig;
  AudioSource::Settings music = looping("music", "Music");
  music.clipLength = 10;
  AudioSource& background = rig.source(music);
  AudioSource& engine = rig.source(looping("engine"));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bgVolume " << c.bgVolume << ", otherVolume " << c.otherVolume);
    ASSERT_TRUE(rig.audio.mixer().setFloat("bgVolume", c.bgVolume));
    ASSERT_TRUE(rig.audio.mixer().setFloat("otherVolume", c.otherVolume));
    engine.stop();
    background.play();
    const float musicLevel = rig.loudness();
    background.stop();
    engine.play();
    const float effectsLevel = rig.loudness();
    EXPECT_EQ(musicLevel > kAudible, c.musicHeard) << musicLevel;
    EXPECT_EQ(effectsLevel > kAudible, c.effectsHeard) << effectsLevel;
    // Silenced means silent, not merely quiet.
    if (!c.musicHeard) {
      EXPECT_EQ(musicLevel, 0.0f);
    }
    if (!c.effectsHeard) {
      EXPECT_EQ(effectsLevel, 0.0f);
    }
  }
}

TEST(AudioSource, ListenerVolumeZeroSilencesEverySource) {
  AudioRig rig;
  AudioSource::Settings music = looping("music", "Music");
  music.clipLength = 10;
  AudioSource& background = rig.source(music);
  AudioSource& engine = rig.source(looping("engine"));
  const float both = rig.loudness();
  ASSERT_GT(both, kAudible);

  rig.audio.mixer().setListenerVolume(0);
  rig.world.runFrames(5);
  EXPECT_EQ(rig.loudness(), 0.0f);
  EXPECT_TRUE(background.isPlaying());
  EXPECT_TRUE(engine.isPlaying());

  rig.audio.mixer().setListenerVolume(1);
  EXPECT_GT(rig.loudness(), kAudible);
}

TEST(AudioSource, SettersReachAPlayingVoice) {
  AudioRig rig;
  AudioSource& source = rig.source(looping("engine"));
  // Over one whole pass of the loop the loudness does not depend on where the pass began.
  const int pass = Mixer::kSampleRate;
  const float full = rig.loudness(pass);
  source.setVolume(0.5f);
  EXPECT_NEAR(rig.loudness(pass) / full, 0.5f, 1e-3f);
  EXPECT_TRUE(source.isPlaying());

  ASSERT_TRUE(source.setGroup("Music"));
  ASSERT_TRUE(rig.audio.mixer().setFloat("otherVolume", kSilenceDb));
  EXPECT_GT(rig.loudness(), kAudible);
  EXPECT_EQ(source.settings().group, "Music");

  // Out of the loop, the engine rumble plays out its second and ends.
  source.setLoop(false);
  rig.world.runFrames(61);
  EXPECT_FALSE(source.isPlaying());

  // A new clip stops what played; played, it is the new one (a horn is 0.6 s long).
  source.play();
  source.setClip("horn");
  EXPECT_FALSE(source.isPlaying());
  source.play();
  rig.world.runFrames(37);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.settings().clip, "horn");
  // The same clip again stops it too, as any new clip does.
  source.play();
  source.setClip("horn");
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, BadSettingsAreReportedAndSurvived) {
  AudioRig rig;
  {
    LogCapture log;
    AudioSource& source = rig.source(looping("tuba"));
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.contains("tuba", LogLevel::Warning));
    EXPECT_TRUE(log.contains("Sound", LogLevel::Warning));
  }
  {
    LogCapture log;
    AudioSource::Settings settings;
    settings.playOnEnable = false;
    AudioSource& source = rig.source(settings);
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.contains("no clip", LogLevel::Warning));
  }
  {
    LogCapture log;
    AudioSource& source = rig.source(looping("engine"));
    EXPECT_FALSE(source.setGroup("Dialogue"));
    EXPECT_EQ(source.settings().group, "Effects");
    EXPECT_TRUE(log.contains("Dialogue", LogLevel::Warning));
    source.setVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source.settings().volume, 1.0f);
    source.setVolume(7);
    EXPECT_EQ(source.settings().volume, 1.0f);
    source.setPitch(-1);
    EXPECT_EQ(source.settings().pitch, Voice::kMinPitch);
    EXPECT_TRUE(source.isPlaying());
  }
  {
    // Values as a file might hold them, out of range: brought into range when first used.
    LogCapture log;
    AudioSource::Settings settings = looping("engine", "Nowhere");
    settings.volume = 3;
    settings.pitch = std::numeric_limits<float>::quiet_NaN();
    AudioSource& source = rig.source(settings);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.settings().volume, 1.0f);
    EXPECT_EQ(source.settings().pitch, 1.0f);
    EXPECT_TRUE(log.contains("volume", LogLevel::Warning));
    EXPECT_TRUE(log.contains("pitch", LogLevel::Warning));
    EXPECT_TRUE(log.contains("Nowhere", LogLevel::Warning));
  }
}

TEST(AudioSource, WorldWithoutAudioSystemStaysSilentAndSaysSoOnce) {
  World world;
  LogCapture log;
  Object& object = world.createObject("Horn");
  AudioSource::Settings settings;
  settings.clip = "horn";
  AudioSource& source = object.addComponent<AudioSource>(settings);
  source.play();
  source.play();
  source.setVolume(0.5f);
  source.setClip("click");
  EXPECT_TRUE(source.setGroup("Music"));
  world.runFrames(10);
  source.setEnabled(false);
  source.setEnabled(true);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.settings().volume, 0.5f);
  EXPECT_EQ(source.settings().clip, "click");
  int reports = 0;
  for (const LogCapture::Line& line : log.lines()) reports += line.text.find("no audio system") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(log.contains("Horn", LogLevel::Warning));
  world.destroy(object);
  world.runFrames(1);
}

// Sources outlive an audio system that is taken away, and take up the next one.
TEST(AudioSource, SurvivesItsAudioSystemGoingAndComingBack) {
  World world;
  std::optional<AudioSystem> audio;
  audio.emplace(world, true);
  world.addSubsystem(*audio);
  AudioSource& source = world.createObject("Engine").addComponent<AudioSource>(looping("engine"));
  ASSERT_TRUE(source.isPlaying());

  audio.reset();
  world.runFrames(3);
  EXPECT_FALSE(source.isPlaying());
  {
    LogCapture log;
    source.play();
    EXPECT_TRUE(log.contains("no audio system", LogLevel::Warning));
  }

  audio.emplace(world, true);
  world.addSubsystem(*audio);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio->mixer().voiceCount(), 1);
}

TEST(AudioSource, DescribedSettingsRoundTripThroughJson) {
  AudioRig rig;
  AudioSource::Settings settings;
  settings.clip = "engine";
  settings.clipPitch = 1.25f;
  settings.clipLength = 2.5f;
  settings.clipSeed = 7;
  settings.loop = true;
  settings.volume = 0.75f;
  settings.pitch = 1.5f;
  settings.group = "Music";
  settings.playOnEnable = false;
  AudioSource& source = rig.source(settings);

  const Json json = toJson(source);
  const auto read = [](const Json& j, AudioSource& into) {
    const std::optional<FieldError> error = fromJson(j, into);
    return error ? error->text() : std::string();
  };
  EXPECT_EQ(dumpJson(json),
            R"({"clip":"engine","clipPitch":1.25,"clipLength":2.5,"clipSeed":7,"loop":true,"volume":0.75,)"
            R"("pitch":1.5,"group":"Music","playOnEnable":false})");

  AudioSource& copy = rig.source(AudioSource::Settings{});
  ASSERT_EQ(read(json, copy), "");
  EXPECT_EQ(toJson(copy), json);

  // A file naming only some fields keeps the defaults of the rest.
  AudioSource& partial = rig.source(AudioSource::Settings{});
  ASSERT_EQ(read(Json::parse(R"({"clip":"engine","loop":true,"group":"Music"})"), partial), "");
  EXPECT_EQ(partial.settings().clip, "engine");
  EXPECT_EQ(partial.settings().group, "Music");
  EXPECT_EQ(partial.settings().volume, 1.0f);
  EXPECT_TRUE(partial.settings().playOnEnable);

  // Written from a file after creation, the settings take effect at the next play.
  partial.play();
  EXPECT_TRUE(partial.isPlaying());
  ASSERT_EQ(read(Json::parse(R"({"volume":0})"), partial), "");
  partial.play();
  EXPECT_EQ(rig.loudness(), 0.0f);  // the other sources in the rig do not play
}

// A scene file's fields are in place before the source's hooks run: it plays the file's clip,
// through the file's group, from the moment the scene is built.
TEST(AudioSource, ConfiguredFromASceneFile) {
  AudioRig rig;
  AssetLibrary library(std::filesystem::temp_directory_path());
  registerAudioComponents(library.components());
  SceneLoader loader(rig.world, library);
  LogCapture log;
  loader.loadSceneText(R"({"objects": [
    {"name": "Radio", "components": [
      {"type": "AudioSource", "fields": {"clip": "engine", "loop": true, "group": "Music"}}]},
    {"name": "Button", "components": [
      {"type": "AudioSource", "fields": {"clip": "click", "playOnEnable": false}}]},
    {"name": "Broken", "components": [
      {"type": "AudioSource", "fields": {"clip": "horn", "volume": "loud"}}]}
  ]})",
                       "sounds");
  AudioSource* radio = rig.world.findObject("Radio")->getComponent<AudioSource>();
  AudioSource* button = rig.world.findObject("Button")->getComponent<AudioSource>();
  AudioSource* broken = rig.world.findObject("Broken")->getComponent<AudioSource>();
  ASSERT_TRUE(radio && button && broken);

  EXPECT_TRUE(radio->isPlaying());
  EXPECT_FALSE(button->isPlaying());
  button->play();
  EXPECT_TRUE(button->isPlaying());
  rig.world.runFrames(40);  // the click and the broken source's horn are over
  ASSERT_TRUE(rig.audio.mixer().setFloat("bgVolume", kSilenceDb));
  EXPECT_EQ(rig.loudness(), 0.0f);

  // A mistyped field is named, and the source keeps its default for it.
  ASSERT_EQ(loader.errors().size(), 1u);
  EXPECT_EQ(loader.errors()[0].object, "Broken");
  EXPECT_NE(loader.errors()[0].field.find("volume"), std::string::npos) << loader.errors()[0].text();
  EXPECT_EQ(broken->settings().volume, 1.0f);
  EXPECT_EQ(broken->settings().clip, "horn");
}

}  // namespace
}  // namespace engine

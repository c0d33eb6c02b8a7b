// ParticleSystem in the frame loop: time, seeds, enabling, presets and the limits on its settings.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

std::vector<Billboard> billboards(ParticleSystem& p) {
  std::vector<Billboard> out;
  p.emitter().appendBillboards(out);
  return out;
}

// The component is already enabled and playing when addComponent returns, so the preset has to
// take effect on a running system. The world owns the object, and the returned reference must not
// outlive it.
ParticleSystem& addRain(World& world) {
  Object& o = world.createObject("Rain");
  o.transform().setPosition({1, 20, 3});
  auto& p = o.addComponent<ParticleSystem>();
  p.preset = "rain";
  return p;
}

TEST(ParticleSystem, FreezesWhileTheTimeScaleIsZero) {
  World world;
  ParticleSystem& rain = addRain(world);
  world.runFrames(30);
  ASSERT_GT(rain.particleCount(), 0u);
  const std::vector<Billboard> before = billboards(rain);

  world.time().setTimeScale(0);
  // The frames still run, but each passes no scaled time. Positions are therefore compared
  // exactly, not within a tolerance.
  world.runFrames(120);
  const std::vector<Billboard> frozen = billboards(rain);
  ASSERT_EQ(frozen.size(), before.size()) << "no particle born or expired";
  for (std::size_t i = 0; i < frozen.size(); ++i) EXPECT_EQ(frozen[i].position, before[i].position);

  world.time().setTimeScale(1);
  world.runFrames(1);
  // A single frame at normal speed is enough to show that the system resumes by itself, without
  // another play().
  EXPECT_NE(billboards(rain).front().position, before.front().position);
}

// No seed is given to the component, so its particles have to follow from the world's seed alone.
// The billboards are returned by value because the world ends with the lambda.
TEST(ParticleSystem, TheWorldSeedRepeatsTheParticles) {
  auto run = [](std::uint64_t seed) {
    World world(seed);
    ParticleSystem& rain = addRain(world);
    world.runFrames(40);
    return billboards(rain);
  };
  const std::vector<Billboard> a = run(7), b = run(7), c = run(8);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  bool differs = a.size() != c.size();
  for (std::size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].position != c[i].position;
  EXPECT_TRUE(differs) << "another seed gives other particles";
}

TEST(ParticleSystem, PlaysOnEnableAndClearsOnDisable) {
  World world;
  Object& o = world.createObject("Spray");
  auto& spray = o.addComponent<ParticleSystem>();
  spray.preset = "spray";
  EXPECT_TRUE(spray.isPlaying());
  world.runFrames(5);
  EXPECT_GT(spray.particleCount(), 0u);

  spray.stop();
  EXPECT_FALSE(spray.isPlaying());
  const std::size_t out = spray.particleCount();
  world.runFrames(1);
  EXPECT_GT(spray.particleCount(), 0u) << "particles already out live on after stop";
  // One frame may let a few particles expire but must not add one, so the count can only stay or
  // fall.
  EXPECT_LE(spray.particleCount(), out);

  o.setActive(false);
  // Deactivating the object empties the emitter at once; no frame runs in between.
  EXPECT_EQ(spray.particleCount(), 0u);
  o.setActive(true);
  // The earlier stop() does not carry over: becoming active again starts play as the first
  // enabling did.
  EXPECT_TRUE(spray.isPlaying());

  auto& idle = world.createObject("Idle").addComponent<ParticleSystem>();
  // addComponent has already enabled the component and started it with the default flag. Switching
  // it off and on again makes it enable once more, this time with the flag false.
  idle.playOnEnable = false;
  idle.setEnabled(false);
  idle.setEnabled(true);
  world.runFrames(5);
  EXPECT_FALSE(idle.isPlaying());
  EXPECT_EQ(idle.particleCount(), 0u);
  idle.play();
  world.runFrames(5);
  EXPECT_GT(idle.particleCount(), 0u);
}

TEST(ParticleSystem, PresetOrSettingsDriveTheEmitter) {
  World world;
  auto& p = world.createObject("P").addComponent<ParticleSystem>();
  p.setPreset(ParticleEmitter::Preset::Grain);
  // setPreset() writes the name into the public field, so code that reads or saves the field sees
  // the same choice.
  EXPECT_EQ(p.preset, "grain");
  EXPECT_EQ(p.emitter().settings().rate, ParticleEmitter::preset(ParticleEmitter::Preset::Grain).rate);

  p.preset = "";
  p.settings.rate = 12;
  p.settings.colour = {1, 0, 0, 1};
  // No frame has run since the fields were assigned, so emitter() must hand back an emitter that
  // already reflects them.
  EXPECT_EQ(p.emitter().settings().rate, 12);
  EXPECT_EQ(p.emitter().settings().colour, glm::vec4(1, 0, 0, 1));

  // The capture starts before the unknown name is applied, or the warning would be missed.
  LogCapture log;
  p.preset = "hail";
  EXPECT_EQ(p.emitter().settings().rate, 12) << "an unknown preset falls back on the settings";
  EXPECT_TRUE(log.contains("unknown preset 'hail'", LogLevel::Warning));
}

TEST(ParticleSystem, SettingsOutOfRangeAreLimitedAndReported) {
  World world;
  LogCapture log;
  auto& p = world.createObject("P").addComponent<ParticleSystem>();
  p.settings.rate = 1e12f;
  // Still fits a signed 32-bit integer, so this tests the limit and not an overflow.
  p.settings.maxParticles = 2000000000;
  // NaN compares false with everything, so an ordinary clamp would let it through. It has to end
  // up as 0.
  p.settings.lifetime = NAN;
  p.settings.spread = -5;
  const ParticleEmitter::Settings& s = p.emitter().settings();
  EXPECT_EQ(s.rate, ParticleSettings::kMaxRate);
  EXPECT_EQ(s.maxParticles, static_cast<std::uint32_t>(ParticleSettings::kMaxParticles));
  EXPECT_EQ(s.lifetime, 0);
  EXPECT_EQ(s.spread, 0);
  EXPECT_TRUE(log.contains("rate", LogLevel::Warning) && log.contains("maxParticles") && log.contains("lifetime"));
  // A frame of the limited emitter finishes promptly instead of looping on a huge rate.
  p.settings.lifetime = 1;
  // At 60 frames a second, an unlimited rate of 1e12 would ask for more than 16 billion particles
  // in one frame. The lifetime is set back to 1 first, since the NaN had become 0.
  world.runFrames(2);
  EXPECT_LE(p.particleCount(), static_cast<std::size_t>(ParticleSettings::kMaxParticles));
}

}  // namespace
}  // namespace engine

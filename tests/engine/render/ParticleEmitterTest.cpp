/*
 * Drives ParticleEmitter by hand in fixed steps of 1/60 second and judges it through its live
 * count and the billboards it appends. The emitter keeps its particles, its play state and its
 * random sequence between simulate() calls, so within a test the order of play, run, stop, clear
 * and reseed decides what the next check sees. Short helpers turn seconds into steps and supply a
 * plain settings block that the tests adjust before building an emitter from it.
 */
#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60;
const glm::quat kIdentity(1, 0, 0, 0);

// Rounds to whole steps, so 0.5 seconds is 30 calls and 1.6 seconds is 96. Truncating instead
// could lose a step when the float division lands just under a whole number.
void run(ParticleEmitter& e, float seconds, const glm::vec3& at = glm::vec3(0), const glm::quat& rotation = kIdentity) {
  for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) e.simulate(kStep, at, rotation);
}

std::vector<Billboard> billboards(const ParticleEmitter& e) {
  std::vector<Billboard> out;
  e.appendBillboards(out);
  return out;
}

// At 100 particles a second living 2 seconds each, about 200 are alive once births and deaths
// balance. The fields not set here keep their defaults.
ParticleEmitter::Settings steady() {
  ParticleEmitter::Settings s;
  s.rate = 100;
  s.lifetime = 2;
  s.speed = 1;
  return s;
}

TEST(ParticleEmitter, EmitsOnlyWhilePlayingAndParticlesOutliveStop) {
  ParticleEmitter e(steady(), 7);
  EXPECT_FALSE(e.isPlaying());
  run(e, 0.5f);
  EXPECT_EQ(e.count(), 0u) << "a new emitter waits for play()";

  e.play();
  EXPECT_TRUE(e.isPlaying());
  run(e, 1);
  EXPECT_NEAR(static_cast<double>(e.count()), 100.0, 1.0) << "rate is per second";

  e.stop();
  EXPECT_FALSE(e.isPlaying());
  std::size_t atStop = e.count();
  run(e, 0.5f);
  // The oldest particle is about 1.5 seconds old here, short of its 2 second lifetime. The next
  // 1.6 seconds bring even the youngest past 2 seconds, so the count must reach zero.
  EXPECT_EQ(e.count(), atStop) << "no new particles, and none is old enough to expire yet";
  run(e, 1.6f);
  EXPECT_EQ(e.count(), 0u) << "every particle expires at the end of its lifetime";

  e.play();
  run(e, 0.1f);
  EXPECT_GT(e.count(), 0u) << "playing again resumes";
  e.clear();
  EXPECT_EQ(e.count(), 0u);
}

TEST(ParticleEmitter, TheSameSeedGivesTheSameParticles) {
  auto trace = [](std::uint32_t seed) {
    ParticleEmitter e(ParticleEmitter::preset(ParticleEmitter::Preset::Spray), seed);
    e.play();
    // The emitter moves 0.1 along X on each step, from 0 to 4.4, so the comparison covers births
    // at changing positions too.
    for (int i = 0; i < 45; ++i) e.simulate(kStep, {float(i) * 0.1f, 1, 0}, kIdentity);
    return billboards(e);
  };
  std::vector<Billboard> a = trace(42), b = trace(42), c = trace(43);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].colour, b[i].colour);
  }
  // A different count already proves the point, and testing it first keeps the loop from indexing
  // past the end of the shorter list.
  bool differs = a.size() != c.size();
  for (std::size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].position != c[i].position;
  EXPECT_TRUE(differs) << "another seed scatters differently";

  // Reseeding restarts the sequence as a fresh emitter with that seed would have it.
  ParticleEmitter e(ParticleEmitter::preset(ParticleEmitter::Preset::Spray), 5);
  e.play();
  e.simulate(kStep, {}, kIdentity);
  // The step with seed 5 has used up random numbers and may have left particles. clear() drops the
  // particles and reseed() restarts the sequence; without the first, strays from seed 5 could
  // appear in the result. Emission goes on without another play().
  e.clear();
  e.reseed(42);
  for (int i = 0; i < 45; ++i) e.simulate(kStep, {float(i) * 0.1f, 1, 0}, kIdentity);
  std::vector<Billboard> d = billboards(e);
  ASSERT_EQ(d.size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(d[i].position, a[i].position);
}

TEST(ParticleEmitter, EmitsFromThePoseAlongItsDirection) {
  ParticleEmitter::Settings s = steady();
  s.direction = {0, 0, 1};
  s.spread = 10;
  s.extent = {0.5f, 0.5f, 0.5f};
  s.speed = 2;
  s.lifetime = 0.25f;
  ParticleEmitter e(s, 3);
  e.play();
  // Turned to face +X and placed at x = 10: particles leave it towards +X.
  glm::quat faceX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  run(e, 0.2f, {10, 0, 0}, faceX);
  ASSERT_GT(e.count(), 0u);
  for (const Billboard& b : billboards(e)) {
    // Births lie within 0.5 of x = 10. The upper bound adds the farthest travel, speed 2 for 0.25
    // seconds with 20 percent to spare: 10 + 0.5 + 0.6 = 11.1.
    EXPECT_GE(b.position.x, 10 - 0.5f);
    EXPECT_LT(b.position.x, 10 + 0.5f + 2 * 1.2f * 0.25f);
    EXPECT_LT(std::abs(b.position.z), 0.5f + 0.2f);
  }
  // Moving the emitter leaves particles already out where they are (they live in the world).
  e.stop();
  // Position and rotation both change here. Particles stored relative to the emitter would jump to
  // around x = -50 and fail the check.
  e.simulate(kStep, {-50, 0, 0}, kIdentity);
  std::vector<Billboard> after = billboards(e);
  for (const Billboard& b : after) EXPECT_GT(b.position.x, 9);
}

TEST(ParticleEmitter, PresetsFallFadeAndRespectTheirCap) {
  using P = ParticleEmitter::Preset;
  struct Case {
    P preset;
    const char* name;
  };
  for (Case c : {Case{P::Rain, "rain"}, Case{P::Snow, "snow"}, Case{P::Grain, "grain"}, Case{P::Spray, "spray"}}) {
    ParticleEmitter e(ParticleEmitter::preset(c.preset), 11);
    const float startY = 20;
    e.play();
    run(e, 0.5f, {0, startY, 0});
    std::vector<Billboard> out = billboards(e);
    ASSERT_FALSE(out.empty()) << c.name;
    double meanY = 0;
    for (const Billboard& b : out) {
      EXPECT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.position.y) && std::isfinite(b.position.z)) << c.name;
      EXPECT_LE(b.colour.w, e.settings().colour.w) << c.name;
      meanY += b.position.y;
    }
    // Only the mean has to drop below 20, so single particles may still be above the start.
    EXPECT_LT(meanY / static_cast<double>(out.size()), startY) << c.name << " particles should come down";
    EXPECT_LE(e.count(), e.settings().maxParticles) << c.name;
  }

  // At the end of its life a particle is fainter than its colour.
  ParticleEmitter::Settings s = steady();
  s.rate = 10;
  s.lifetime = 1;
  s.fadeOut = 0.5f;
  ParticleEmitter fading(s, 1);
  fading.play();
  run(fading, 0.1f);
  fading.stop();
  run(fading, 0.8f);
  // What is left has lived roughly 0.8 of its 1 second, well into the fade.
  for (const Billboard& b : billboards(fading)) EXPECT_LT(b.colour.w, 0.5f);

  s.rate = 1000;
  s.maxParticles = 30;
  ParticleEmitter capped(s, 1);
  capped.play();
  // Half a second at 1000 a second would give about 500 particles, and none expires within its 1
  // second life, so only the cap can hold the count at 30.
  run(capped, 0.5f);
  EXPECT_EQ(capped.count(), 30u);
}

}  // namespace
}  // namespace engine

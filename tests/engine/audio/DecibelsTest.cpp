/*
 * Pins down the conversion between decibels and linear gain, above all at the ends of its range,
 * where both directions clamp.
 */
#include "engine/audio/Decibels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(Decibels, ToGain) {
  struct Case {
    float db;
    float gain;
  };
  const Case cases[] = {
      {-80.0f, 0.0f},    // the floor is silence, not 1e-4
      {-120.0f, 0.0f},   // below the floor
      {-79.0f, 1.122e-4f},
      {-20.0f, 0.1f},
      {-6.0206f, 0.5f},
      {0.0f, 1.0f},
      {6.0206f, 2.0f},
      {20.0f, 10.0f},
      {35.0f, 10.0f},    // clamped at +20 dB
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {-std::numeric_limits<float>::infinity(), 0.0f},
      {std::numeric_limits<float>::infinity(), 10.0f},
  };
  for (const Case& c : cases) {
    // The tolerance is absolute up to gain 1 and relative above it, so 10 may be off by 1e-3. At
    // -79 dB a result of 0 would still fail, being 1.122e-4 away.
    EXPECT_NEAR(dbToGain(c.db), c.gain, 1e-4f * std::max(1.0f, c.gain)) << c.db << " dB";
  }
}

TEST(Decibels, ToDbInvertsWithinRange) {
  for (float db : {-79.0f, -40.0f, -6.0206f, 0.0f, 12.0f, 20.0f}) {
    EXPECT_NEAR(gainToDb(dbToGain(db)), db, 1e-3f) << db;
  }
  // Zero and negative gains have no finite real logarithm, so they map to the floor.
  EXPECT_EQ(gainToDb(0.0f), kSilenceDb);
  EXPECT_EQ(gainToDb(-1.0f), kSilenceDb);
  EXPECT_EQ(gainToDb(1000.0f), kMaxDb);
}

}  // namespace
}  // namespace engine

#include "engine/audio/Decibels.h"

#include <algorithm>
#include <cmath>

namespace engine {

float dbToGain(float db) {
  // NaN fails every comparison, so it is caught by the negated test rather than leaking through.
  if (!(db > kSilenceDb)) return 0.0f;
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float gainToDb(float gain) {
  if (!(gain > 0.0f)) return kSilenceDb;
  return std::clamp(20.0f * std::log10(gain), kSilenceDb, kMaxDb);
}

}  // namespace engine

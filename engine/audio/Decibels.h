#pragma once
// Volume levels as the mixer's parameters speak them: decibels relative to unity gain.

namespace engine {

/// At or below this level a volume is silence (not merely very quiet).
inline constexpr float kSilenceDb = -80.0f;
/// Levels above this are clamped; more boost than this only drives the soft clamp.
inline constexpr float kMaxDb = 20.0f;

/// Linear gain of a level: 0 at or below kSilenceDb (and for NaN), 1 at 0 dB, clamped at kMaxDb.
float dbToGain(float db);
/// The level of a linear gain, kSilenceDb for silence; the inverse of dbToGain within its range.
float gainToDb(float gain);

}  // namespace engine

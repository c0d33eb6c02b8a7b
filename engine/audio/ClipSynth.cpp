#include "engine/audio/ClipSynth.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace engine {
namespace {

constexpr int kRate = AudioClip::kSampleRate;
constexpr double kTau = 6.283185307179586;
constexpr double kPi = kTau / 2.0;

// xorshift64*: small, fast and fully determined by its seed (no global random source).
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0xD1B54A32D192ED03ull) {
    if (state_ == 0) state_ = 1;
  }
  uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  /// [0, 1)
  float uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
  /// [-1, 1)
  float bipolar() { return 2.0f * uniform() - 1.0f; }
  /// [0, n)
  int below(int n) { return static_cast<int>(uniform() * static_cast<float>(n)) % n; }

 private:
  uint64_t state_;
};

std::vector<float> whiteNoise(Noise& noise, int frames) {
  std::vector<float> out(frames);
  for (float& s : out) s = noise.bipolar();
  return out;
}

// Second-order filters after the well-known audio-EQ cookbook, transposed direct form II.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q) {
    const Shape s = shape(hz, q);
    return Biquad(s, (1.0 - s.cosw) / 2.0, 1.0 - s.cosw, (1.0 - s.cosw) / 2.0);
  }
  static Biquad highpass(double hz, double q) {
    const Shape s = shape(hz, q);
    return Biquad(s, (1.0 + s.cosw) / 2.0, -(1.0 + s.cosw), (1.0 + s.cosw) / 2.0);
  }
  /// Unity gain at the centre frequency.
  static Biquad bandpass(double hz, double q) {
    const Shape s = shape(hz, q);
    return Biquad(s, s.alpha, 0.0, -s.alpha);
  }

  float process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  struct Shape {
    double cosw;
    double alpha;
  };
  static Shape shape(double hz, double q) {
    const double w = kTau * std::clamp(hz, 10.0, 0.45 * kRate) / kRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
  }
  Biquad(Shape s, double b0, double b1, double b2) {
    const double a0 = 1.0 + s.alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2.0 * s.cosw / a0);
    a2_ = static_cast<float>((1.0 - s.alpha) / a0);
  }

  float b0_, b1_, b2_, a1_, a2_;
  float z1_ = 0.0f;
  float z2_ = 0.0f;
};

void filterOnce(std::vector<float>& x, Biquad f) {
  for (float& s : x) s = f.process(s);
}

// Filters a loop as if it had been playing forever: a first pass settles the filter's state on
// the loop's own end, and only the second pass is kept, so the result still wraps seamlessly.
void filterLoop(std::vector<float>& x, Biquad f) {
  for (float s : x) f.process(s);
  for (float& s : x) s = f.process(s);
}

// One period of a waveform from the amplitudes of its harmonics, read with linear interpolation:
// one lookup per sample where a sum of sines would cost one call per harmonic.
class Wavetable {
 public:
  static constexpr int kSize = 2048;

  /// Harmonics whose frequency would pass `topHz` at `baseHz` are left out, so nothing aliases.
  Wavetable(std::initializer_list<float> harmonics, double baseHz = 0.0, double topHz = 18000.0) {
    table_.fill(0.0f);
    int n = 1;
    for (float amplitude : harmonics) {
      if (baseHz > 0.0 && baseHz * n > topHz) break;
      for (int i = 0; i < kSize; ++i) {
        table_[i] += amplitude * static_cast<float>(std::sin(kTau * n * i / kSize));
      }
      ++n;
    }
    table_[kSize] = table_[0];
  }

  /// `phase` in cycles.
  float at(double phase) const { return atWrapped(phase - std::floor(phase)); }
  /// `phase` in cycles, already in [0, 1).
  float atWrapped(double phase) const {
    const double p = phase * kSize;
    const int i = std::min(static_cast<int>(p), kSize - 1);
    const float t = static_cast<float>(p - i);
    return table_[i] + (table_[i + 1] - table_[i]) * t;
  }

 private:
  std::array<float, kSize + 1> table_;
};

// Adds `fn(i)` for i in [0, frames) from `start` on. Past the end a loop wraps to its beginning,
// which is what makes event-built loops seamless; a one-shot is cut off.
template <class Fn>
void addEvent(std::vector<float>& out, bool wrap, int start, int frames, Fn&& fn) {
  const int n = static_cast<int>(out.size());
  if (n == 0) return;
  for (int i = 0; i < frames; ++i) {
    int at = start + i;
    if (at >= n) {
      if (!wrap) return;
      at %= n;
    }
    out[at] += fn(i);
  }
}

void normalise(std::vector<float>& x, float peak) {
  float top = 0.0f;
  for (float s : x) top = std::max(top, std::fabs(s));
  if (top <= 0.0f) return;
  const float scale = peak / top;
  for (float& s : x) s *= scale;
}

// Scales a noise bed to a root-mean-square level, so layers mix by how loud they sound rather
// than by their rare peaks.
void normaliseRms(std::vector<float>& x, float rms) {
  double sum = 0.0;
  for (float s : x) sum += static_cast<double>(s) * s;
  if (sum <= 0.0) return;
  const auto scale = static_cast<float>(rms / std::sqrt(sum / x.size()));
  for (float& s : x) s *= scale;
}

// Raised-cosine ramps, so a one-shot starts and ends at silence and never clicks on or off.
void fadeEnds(std::vector<float>& x, int fadeIn, int fadeOut) {
  const int n = static_cast<int>(x.size());
  fadeIn = std::min(fadeIn, n);
  fadeOut = std::min(fadeOut, n);
  for (int i = 0; i < fadeIn; ++i) x[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fadeIn));
  for (int i = 0; i < fadeOut; ++i) {
    x[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / fadeOut));
  }
}

// The whole number of cycles (a multiple of `multiple`, at least one) nearest to `hz` over a loop
// of `frames`: periodic parts of a loop must complete whole cycles to wrap seamlessly.
int loopCycles(double hz, int frames, int multiple = 1) {
  const double cycles = hz * frames / kRate / multiple;
  return std::max(1, static_cast<int>(std::lround(cycles))) * multiple;
}

// Phase in cycles of a component completing `cycles` cycles over a loop of `frames`, exactly
// periodic because it is computed from integers.
double loopPhase(int cycles, int i, int frames) {
  return static_cast<double>((static_cast<int64_t>(cycles) * i) % frames) / frames;
}

float loopSine(int cycles, int i, int frames, double offset = 0.0) {
  return static_cast<float>(std::sin(kTau * (loopPhase(cycles, i, frames) + offset)));
}

int framesOf(double seconds) { return std::max(1, static_cast<int>(std::lround(seconds * kRate))); }

// Tiny noise clicks at random places in a loop, `perSecond` of them on average, each `length`
// seconds long and dying away over `decay` seconds: seed rattle, spray patter.
std::vector<float> scatteredClicks(Noise& noise, int n, double perSecond, double length, float decay) {
  std::vector<float> out(n, 0.0f);
  const int count = static_cast<int>(std::lround(perSecond * n / kRate));
  for (int k = 0; k < count; ++k) {
    const int start = noise.below(n);
    const float strength = noise.uniform();
    addEvent(out, true, start, framesOf(length), [&](int i) {
      return strength * noise.bipolar() * std::exp(-static_cast<float>(i) / (decay * kRate));
    });
  }
  return out;
}

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Context {
  float pitch;
  int frames;
  uint32_t seed;
};

std::vector<float> renderClick(const Context& c) {
  Noise noise(c.seed);
  std::vector<float> tick = whiteNoise(noise, c.frames);
  filterOnce(tick, Biquad::highpass(3000.0 * c.pitch, 0.7));
  std::vector<float> out(c.frames);
  const double hz = 1700.0 * c.pitch;
  for (int i = 0; i < c.frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double body = std::sin(kTau * hz * t) * std::exp(-t / 0.007);
    out[i] = static_cast<float>(0.8 * body + 0.6 * tick[i] * std::exp(-t / 0.0012));
  }
  fadeEnds(out, 8, c.frames / 5);
  normalise(out, 0.8f);
  return out;
}

// Two brassy tones a major third apart that bend up into pitch as the horn's reed starts.
std::vector<float> renderHorn(const Context& c) {
  const double low = 392.0 * c.pitch;
  const double high = 494.0 * c.pitch;
  const Wavetable saw({1.0f, 1 / 2.f, 1 / 3.f, 1 / 4.f, 1 / 5.f, 1 / 6.f, 1 / 7.f, 1 / 8.f, 1 / 9.f, 1 / 10.f}, high);
  std::vector<float> out(c.frames);
  double phaseLow = 0.0;
  double phaseHigh = 0.0;
  for (int i = 0; i < c.frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double bend = 1.0 - 0.04 * std::exp(-t / 0.02);
    phaseLow += low * bend / kRate;
    phaseHigh += high * bend / kRate;
    out[i] = 0.5f * saw.at(phaseLow) + 0.5f * saw.at(phaseHigh);
  }
  filterOnce(out, Biquad::lowpass(2800.0 * c.pitch, 1.2));
  for (float& s : out) s = std::tanh(1.5f * s);
  fadeEnds(out, framesOf(0.012), framesOf(0.06));
  normalise(out, 0.8f);
  return out;
}

// A slow diesel: one damped knock per firing, each a little different, over a hum of the firing
// rate's harmonics and its half (the lumpiness of uneven cylinders). Most of the energy sits in
// the harmonics above 100 Hz, where a phone's speaker can still play it. Playing it faster
// raises the revs.
std::vector<float> renderEngine(const Context& c) {
  const int n = c.frames;
  Noise noise(c.seed);
  // An even count of firings, so the half-rate hum also completes whole cycles.
  const int firings = loopCycles(27.0 * c.pitch, n, 2);
  const double bodyHz = 140.0 * c.pitch;
  const double clatterHz = 410.0 * c.pitch;
  const int knockFrames = framesOf(0.05);

  std::vector<float> knocks(n, 0.0f);
  for (int k = 0; k < firings; ++k) {
    // Half a firing in, so no knock lands exactly on the seam.
    const int start = static_cast<int>((2 * static_cast<int64_t>(k) + 1) * n / (2 * firings));
    const float strength = 1.0f + 0.15f * noise.bipolar();
    addEvent(knocks, true, start, knockFrames, [&](int i) {
      const double t = static_cast<double>(i) / kRate;
      const double body = 0.6 * std::sin(kTau * bodyHz * t) * std::exp(-t / 0.010);
      const double clatter = 0.4 * std::sin(kTau * clatterHz * t) * std::exp(-t / 0.004);
      return static_cast<float>(strength * (body + clatter));
    });
  }

  std::vector<float> rattle = whiteNoise(noise, n);
  filterLoop(rattle, Biquad::bandpass(700.0 * c.pitch, 0.7));
  normaliseRms(rattle, 1.0f);

  std::array<double, 8> phases{};
  for (double& p : phases) p = noise.uniform();
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    float hum = 0.25f * loopSine(firings / 2, i, n, 0.1);
    for (int h = 1; h <= 8; ++h) hum += 0.35f / h * loopSine(h * firings, i, n, phases[h - 1]);
    // The rattle swells with each firing, so it reads as the engine's and not as hiss beside it.
    const float firingPulse = 0.5f + 0.5f * loopSine(firings, i, n);
    out[i] = 0.8f * knocks[i] + hum + 0.15f * firingPulse * rattle[i];
  }
  filterLoop(out, Biquad::lowpass(2000.0 * c.pitch, 0.7));
  normalise(out, 0.8f);
  return out;
}

// Soil rolling off a mouldboard: a low roar, grit that swells and eases, and clods that thud.
std::vector<float> renderPlough(const Context& c) {
  const int n = c.frames;
  Noise noise(c.seed);
  std::vector<float> roar = whiteNoise(noise, n);
  filterLoop(roar, Biquad::lowpass(450.0 * c.pitch, 0.7));
  filterLoop(roar, Biquad::lowpass(450.0 * c.pitch, 0.7));
  filterLoop(roar, Biquad::highpass(70.0 * c.pitch, 0.7));
  normaliseRms(roar, 1.0f);

  std::vector<float> grit = whiteNoise(noise, n);
  filterLoop(grit, Biquad::bandpass(1600.0 * c.pitch, 1.0));
  normaliseRms(grit, 1.0f);

  std::vector<float> clods(n, 0.0f);
  const int count = std::max(1, static_cast<int>(std::lround(6.0 * n / kRate)));
  const double thudHz = 110.0 * c.pitch;
  for (int k = 0; k < count; ++k) {
    const int start = noise.below(n);
    const float strength = 0.3f + 0.7f * noise.uniform();
    addEvent(clods, true, start, framesOf(0.15), [&](int i) {
      const double t = static_cast<double>(i) / kRate;
      const double thud = std::sin(kTau * thudHz * t) * std::exp(-t / 0.03);
      const double crunch = noise.bipolar() * std::exp(-t / 0.008);
      return static_cast<float>(strength * (thud + 0.5 * crunch));
    });
  }
  filterLoop(clods, Biquad::lowpass(2000.0 * c.pitch, 0.7));
  normalise(clods, 1.0f);

  const int slow = loopCycles(0.5, n);
  const int sway = loopCycles(1.5, n);
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    const float swell = (0.5f + 0.5f * loopSine(slow, i, n)) * (0.5f + 0.5f * loopSine(sway, i, n, 0.3));
    out[i] = 0.5f * roar[i] + 0.35f * (0.4f + 0.6f * swell) * grit[i] + 0.9f * clods[i];
  }
  normalise(out, 0.8f);
  return out;
}

// A seed drill: the fan's hiss, the metering wheel ticking and seeds rattling down the tubes.
std::vector<float> renderSeeding(const Context& c) {
  const int n = c.frames;
  Noise noise(c.seed);
  std::vector<float> hiss = whiteNoise(noise, n);
  filterLoop(hiss, Biquad::bandpass(1200.0 * c.pitch, 0.8));
  normaliseRms(hiss, 1.0f);

  std::vector<float> ticks(n, 0.0f);
  const int tickCount = loopCycles(10.0, n);
  const double pingHz = 2500.0 * c.pitch;
  for (int k = 0; k < tickCount; ++k) {
    const int start = static_cast<int>((2 * static_cast<int64_t>(k) + 1) * n / (2 * tickCount));
    const float strength = 0.8f + 0.2f * noise.uniform();
    addEvent(ticks, true, start, framesOf(0.02), [&](int i) {
      const double t = static_cast<double>(i) / kRate;
      const double ping = std::sin(kTau * pingHz * t) * std::exp(-t / 0.003);
      return static_cast<float>(strength * (ping + noise.bipolar() * std::exp(-t / 0.002)));
    });
  }
  filterLoop(ticks, Biquad::bandpass(3500.0 * c.pitch, 0.9));
  normalise(ticks, 1.0f);

  std::vector<float> rattle = scatteredClicks(noise, n, 150.0, 0.004, 0.001f);
  filterLoop(rattle, Biquad::highpass(4000.0 * c.pitch, 0.7));
  normalise(rattle, 1.0f);

  const int shaft = loopCycles(90.0 * c.pitch, n);
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    out[i] = 0.15f * hiss[i] + ticks[i] + 0.3f * rattle[i] + 0.04f * loopSine(shaft, i, n);
  }
  normalise(out, 0.8f);
  return out;
}

// A boom sprayer: bright nozzle hiss pulsing with the pump's strokes, the pump's hum, and patter.
std::vector<float> renderSpraying(const Context& c) {
  const int n = c.frames;
  Noise noise(c.seed);
  std::vector<float> hiss = whiteNoise(noise, n);
  filterLoop(hiss, Biquad::highpass(3000.0 * c.pitch, 0.7));
  filterLoop(hiss, Biquad::lowpass(9000.0 * c.pitch, 0.7));
  normaliseRms(hiss, 1.0f);

  std::vector<float> patter = scatteredClicks(noise, n, 80.0, 0.003, 0.0007f);
  filterLoop(patter, Biquad::bandpass(6000.0 * c.pitch, 1.2));
  normalise(patter, 1.0f);

  const int strokes = loopCycles(5.0, n);
  const int hum = loopCycles(100.0 * c.pitch, n);
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    const float stroke = 0.5f + 0.5f * loopSine(strokes, i, n);
    const float pump = 0.6f * loopSine(hum, i, n) + 0.3f * loopSine(2 * hum, i, n) + 0.1f * loopSine(3 * hum, i, n);
    out[i] = 0.5f * (1.0f - 0.25f * stroke) * hiss[i] + 0.12f * (0.7f + 0.3f * stroke) * pump + 0.5f * patter[i];
  }
  normalise(out, 0.8f);
  return out;
}

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
};

struct Tone {
  double start;    // frames
  double hold;     // frames before the release begins
  double release;  // seconds
  double hz;
  double attack;   // seconds
  double decay;    // seconds of exponential decay while held; 0 holds steady
  float gain;
  float pan;       // -1 left .. 1 right
};

// Adds one enveloped note; in a loop its tail wraps onto the beginning. The music lays down
// hundreds of these, so the envelope runs on recurrences rather than exp() and cos() per sample.
void addTone(Stereo& out, bool wrap, const Wavetable& wave, const Tone& tone) {
  const int n = static_cast<int>(out.left.size());
  const int start = static_cast<int>(tone.start);
  const int hold = static_cast<int>(tone.hold);
  const int release = framesOf(tone.release);
  const int attack = std::max(1, framesOf(tone.attack));
  const double angle = (tone.pan + 1.0) * kPi / 4.0;
  const float toLeft = tone.gain * static_cast<float>(std::cos(angle));
  const float toRight = tone.gain * static_cast<float>(std::sin(angle));
  const double decayStep = tone.decay > 0.0 ? std::exp(-1.0 / (tone.decay * kRate)) : 1.0;
  const double phaseStep = tone.hz / kRate;
  double phase = 0.0;
  double decay = 1.0;
  for (int i = 0; i < hold + release; ++i) {
    int at = start + i;
    if (at >= n) {
      if (!wrap) return;
      at %= n;
    }
    double env = decay;
    if (i < attack) {
      const double a = static_cast<double>(i) / attack;
      env *= a * a * (3.0 - 2.0 * a);
    }
    if (i >= hold) {
      const double left = 1.0 - static_cast<double>(i - hold) / release;
      env *= left * left;
    }
    const float s = static_cast<float>(env) * wave.atWrapped(phase);
    out.left[at] += toLeft * s;
    out.right[at] += toRight * s;
    decay *= decayStep;
    phase += phaseStep;
    if (phase >= 1.0) phase -= 1.0;
  }
}

std::vector<float> interleave(const Stereo& s) {
  std::vector<float> out(2 * s.left.size());
  for (size_t i = 0; i < s.left.size(); ++i) {
    out[2 * i] = s.left[i];
    out[2 * i + 1] = s.right[i];
  }
  return out;
}

// C E G C rising, then the whole chord held and fading, with bells on top.
std::vector<float> renderCelebration(const Context& c) {
  const int n = c.frames;
  Stereo out{std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};
  const double base = c.pitch;
  const Wavetable brass({1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f}, midiHz(84) * base);
  const Wavetable bell({1.0f, 0.0f, 0.3f, 0.0f, 0.1f});
  const double step = 0.06 * n;  // the arpeggio keeps its shape whatever the length
  const int rising[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    addTone(out, false, brass, {k * step, step, 0.12, midiHz(rising[k]) * base, 0.01, 0.4, 0.3f, 0.0f});
  }
  const double chordAt = 4 * step;
  const double chordHold = 0.8 * n - chordAt;
  const double tail = 0.2 * n / kRate;
  const int chord[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    const float pan = -0.3f + 0.2f * k;
    addTone(out, false, brass, {chordAt, chordHold, tail, midiHz(chord[k]) * base, 0.02, 1.5, 0.22f, pan});
  }
  addTone(out, false, bell, {chordAt, 0.05 * n, 0.3, midiHz(96) * base, 0.002, 0.3, 0.15f, 0.4f});
  addTone(out, false, bell, {chordAt + 2 * step, 0.05 * n, 0.3, midiHz(100) * base, 0.002, 0.3, 0.1f, -0.4f});

  std::vector<float> mono(n);
  for (int i = 0; i < n; ++i) mono[i] = 0.5f * (out.left[i] + out.right[i]);
  fadeEnds(mono, 16, framesOf(0.02));
  normalise(mono, 0.8f);
  return mono;
}

// Four bars at a calm pace: Cmaj7, Am7, Fmaj7, Gadd9 on a soft pad, a plucked bass, a quiet
// arpeggio and a melody, with a ping-pong echo. Every note is laid on the loop, so tails ring
// over the wrap into the first bar exactly as they would on a second pass.
std::vector<float> renderMusic(const Context& c) {
  const int n = c.frames;
  const double beat = n / 16.0;
  const double base = c.pitch;
  Stereo out{std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};

  const Wavetable pad({1.0f, 0.3f, 0.12f, 0.05f});
  const Wavetable pluck({1.0f, 0.5f, 0.22f, 0.1f, 0.05f});
  const Wavetable bass({1.0f, 0.45f, 0.2f});
  const Wavetable arp({1.0f, 0.25f, 0.08f});

  const std::array<std::array<int, 4>, 4> chords{
      {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 69}}};
  const int roots[] = {48, 45, 41, 43};
  const int pattern[] = {0, 1, 2, 3, 2, 1, 0, 1};
  for (int bar = 0; bar < 4; ++bar) {
    const double at = bar * 4 * beat;
    for (int note : chords[bar]) {
      const double hz = midiHz(note) * base;
      addTone(out, true, pad, {at, 4 * beat, 1.5, hz * 0.9985, 0.8, 0.0, 0.07f, -0.5f});
      addTone(out, true, pad, {at, 4 * beat, 1.5, hz * 1.0015, 0.8, 0.0, 0.07f, 0.5f});
    }
    addTone(out, true, bass, {at, 2 * beat, 0.15, midiHz(roots[bar]) * base, 0.01, 1.5, 0.25f, 0.0f});
    addTone(out, true, bass, {at + 2 * beat, 2 * beat, 0.15, midiHz(roots[bar] + 7) * base, 0.01, 1.5, 0.2f, 0.0f});
    for (int k = 0; k < 8; ++k) {
      const double hz = midiHz(chords[bar][pattern[k]]) * base;
      addTone(out, true, arp, {at + k * 0.5 * beat, 0.45 * beat, 0.3, hz, 0.005, 0.3, 0.06f, -0.35f});
    }
  }

  struct Note {
    double beat;
    double beats;
    int midi;
  };
  const Note melody[] = {{0, 1, 76},     {1, 1, 79},   {2, 1.5, 84},  {3.5, 0.5, 83}, {4, 1.5, 81},
                         {5.5, 0.5, 79}, {6, 2, 76},   {8, 1, 77},    {9, 1, 81},     {10, 1, 84},
                         {11, 1, 81},    {12, 1.5, 79}, {13.5, 0.5, 77}, {14, 1.5, 74}};
  for (const Note& m : melody) {
    addTone(out, true, pluck, {m.beat * beat, m.beats * beat, 0.35, midiHz(m.midi) * base, 0.008, 1.0, 0.2f, 0.2f});
  }

  // Ping-pong echo a dotted eighth apart. Solving it around the loop a few times lets the echoes
  // of the last bar fall into the first, so the wrap stays seamless.
  const int delay = std::max(1, static_cast<int>(0.75 * beat));
  const float feedback = 0.3f;
  std::vector<float> echoLeft(n, 0.0f);
  std::vector<float> echoRight(n, 0.0f);
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < n; ++i) {
      const int j = ((i - delay) % n + n) % n;
      echoLeft[i] = 0.5f * out.right[j] + feedback * echoRight[j];
      echoRight[i] = 0.5f * out.left[j] + feedback * echoLeft[j];
    }
  }
  for (int i = 0; i < n; ++i) {
    out.left[i] += 0.25f * echoLeft[i];
    out.right[i] += 0.25f * echoRight[i];
  }

  std::vector<float> stereo = interleave(out);
  normalise(stereo, 0.6f);
  return stereo;
}

struct RecipeEntry {
  ClipSynth::Recipe recipe;
  std::vector<float> (*render)(const Context&);
};

const std::array<RecipeEntry, 8>& table() {
  static const std::array<RecipeEntry, 8> entries{{
      {{"click", false, 1, 0.04f, 0.01f, 0.2f}, renderClick},
      {{"horn", false, 1, 0.6f, 0.15f, 3.0f}, renderHorn},
      {{"engine", true, 1, 1.0f, 0.25f, 4.0f}, renderEngine},
      {{"plough", true, 1, 2.0f, 0.5f, 8.0f}, renderPlough},
      {{"seeding", true, 1, 2.0f, 0.5f, 8.0f}, renderSeeding},
      {{"spraying", true, 1, 2.0f, 0.5f, 8.0f}, renderSpraying},
      {{"celebration", false, 1, 2.0f, 1.0f, 4.0f}, renderCelebration},
      {{"music", true, 2, 16.0f, 10.0f, 20.0f}, renderMusic},
  }};
  return entries;
}

const RecipeEntry* findEntry(std::string_view name) {
  for (const RecipeEntry& e : table()) {
    if (e.recipe.name == name) return &e;
  }
  return nullptr;
}

}  // namespace

std::span<const ClipSynth::Recipe> ClipSynth::recipes() {
  static const std::vector<Recipe> list = [] {
    std::vector<Recipe> out;
    for (const RecipeEntry& e : table()) out.push_back(e.recipe);
    return out;
  }();
  return list;
}

const ClipSynth::Recipe* ClipSynth::find(std::string_view name) {
  const RecipeEntry* e = findEntry(name);
  return e ? &e->recipe : nullptr;
}

std::shared_ptr<const AudioClip> ClipSynth::make(std::string_view recipe, const ClipParams& params) {
  const RecipeEntry* entry = findEntry(recipe);
  if (entry == nullptr) {
    logWarning("clip synth: no recipe named '{}'", recipe);
    return nullptr;
  }
  const Recipe& r = entry->recipe;

  float pitch = params.pitch;
  if (!(pitch >= kMinPitch && pitch <= kMaxPitch)) {
    const float fixed = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
    logWarning("clip synth: '{}' pitch {} is outside [{}, {}]; using {}", recipe, pitch, kMinPitch, kMaxPitch, fixed);
    pitch = fixed;
  }
  float length = params.length == 0.0f ? r.defaultLength : params.length;
  if (!(length >= r.minLength && length <= r.maxLength)) {
    const float fixed = std::isnan(length) ? r.defaultLength : std::clamp(length, r.minLength, r.maxLength);
    logWarning("clip synth: '{}' length {} s is outside [{}, {}] s; using {} s", recipe, length, r.minLength,
               r.maxLength, fixed);
    length = fixed;
  }

  const Context context{pitch, framesOf(length), params.seed};
  return std::make_shared<const AudioClip>(std::string(r.name), r.channels, entry->render(context));
}

std::shared_ptr<const AudioClip> ClipSynth::get(std::string_view recipe, const ClipParams& params) {
  for (const Entry& e : cache_) {
    if (e.recipe == recipe && e.params == params) return e.clip;
  }
  std::shared_ptr<const AudioClip> clip = make(recipe, params);
  // Unknown recipes are not remembered, so each request is reported.
  if (clip) cache_.push_back({std::string(recipe), params, clip});
  return clip;
}

}  // namespace engine

/*
 * Turns an effect's notes into mono samples and brings them to a set loudness. Synthesise sizes
 * one buffer to the latest note end, lets AddNote sum every note into it, then filters and fades
 * it in place. Render hands that buffer to Normalise, which alternates between ActiveRms and the
 * soft limiter to find a gain. One noise generator runs through all the notes of a call, so
 * reordering notes that use noise changes the samples, but no state survives between calls.
 */
#include "tools/sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDcCutoffHz = 20.0;
constexpr double kButterworthQ = std::numbers::sqrt2 / 2.0;
constexpr double kEdgeFadeS = 0.002;
constexpr double kLimiterKneeDb = -6.0;
constexpr double kActiveWindowS = 0.010;
constexpr double kActiveRangeDb = 20.0;
// Must not be zero: shifts and xors of a zero state give zero for ever.
constexpr std::uint32_t kNoiseSeed = 0x5EED1234u;

double FromDb(double db) {
  return std::pow(10.0, db / 20.0);
}

// xorshift32: tiny, and its sequence is fixed by the code, not by a library version.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 maps the 32-bit state onto -1 up to just under 1.
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Smooths the step of a naive square or saw so that high notes do not alias into a harsh buzz.
double PolyBlep(double phase, double dt) {
  if (phase < dt) {
    const double x = phase / dt;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - dt) {
    const double x = (phase - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double Oscillator(Shape shape, double phase, double dt, double duty) {
  switch (shape) {
    case Shape::kSine:
      return std::sin(2.0 * kPi * phase);
    case Shape::kTriangle:
      return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Shape::kSquare: {
      const double naive = phase < duty ? 1.0 : -1.0;
      // Phase measured from the falling edge, so the same correction serves there with its sign
      // reversed. With duty 0.25 and phase 0.30 it is 0.05.
      const double falling = std::fmod(phase + 1.0 - duty, 1.0);
      // Centre the pulse so a narrow duty adds no DC of its own.
      return naive + PolyBlep(phase, dt) - PolyBlep(falling, dt) - (2.0 * duty - 1.0);
    }
    case Shape::kSaw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
  }
  return 0.0;
}

double EnvelopeAt(const Envelope& env, double hold_s, double t) {
  if (t < env.attack_s) return 0.5 - 0.5 * std::cos(kPi * t / env.attack_s);
  t -= env.attack_s;
  if (t < env.decay_s) {
    const double d = 1.0 - t / env.decay_s;
    return env.sustain + (1.0 - env.sustain) * d * d;
  }
  t -= env.decay_s;
  if (t < hold_s) return env.sustain;
  t -= hold_s;
  if (t < env.release_s) {
    const double r = 1.0 - t / env.release_s;
    return env.sustain * r * r;
  }
  return 0.0;
}

double NoteLength(const Effect& effect, const Note& note) {
  return effect.amp.attack_s + effect.amp.decay_s + note.hold_s + effect.amp.release_s;
}

void AddNote(const Effect& effect, const Note& note, Noise& noise, std::vector<double>& out) {
  const auto first = static_cast<std::size_t>(std::lround(note.start_s * kSampleRate));
  const auto count = static_cast<std::size_t>(std::ceil(NoteLength(effect, note) * kSampleRate));
  const double note_hz = effect.base_hz * std::exp2(note.semitones / 12.0);
  double phase = 0.0;
  double partial_phase = 0.0;
  // The start is rounded and the length rounded up separately, so the last index can pass the end
  // of the buffer; the second test stops it.
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double bend = 0.0;
    if (effect.glide_s > 0.0) bend = effect.glide_semitones * std::min(t / effect.glide_s, 1.0);
    bend += effect.vibrato_cents / 100.0 * std::sin(2.0 * kPi * effect.vibrato_hz * t);
    // Cycles per sample: 440 Hz gives about 0.00998. Phase is accumulated from this rather than
    // computed from t, so a changing pitch never makes the waveform jump.
    const double dt = note_hz * std::exp2(bend / 12.0) / kSampleRate;

    double voice = Oscillator(effect.shape, phase, dt, effect.duty);
    // A partial at or above half the sample rate would fold back as a false lower tone, so it is
    // left out while its phase keeps running.
    if (effect.partial_mix > 0.0 && dt * effect.partial_ratio < 0.5) {
      voice += effect.partial_mix * std::sin(2.0 * kPi * partial_phase);
    }
    if (effect.noise_mix > 0.0) {
      const double fade = effect.noise_decay_s > 0.0 ? std::exp(-t / effect.noise_decay_s) : 1.0;
      voice += effect.noise_mix * fade * noise.Next();
    }
    out[first + i] += note.gain * EnvelopeAt(effect.amp, note.hold_s, t) * voice;

    phase += dt;
    phase -= std::floor(phase);
    partial_phase += dt * effect.partial_ratio;
    partial_phase -= std::floor(partial_phase);
  }
}

// A two-pole Butterworth section at a cutoff (the audio cookbook's form, normalised by a0): its poles,
// and the cosine and a0 its zeros are made of.
struct Poles {
  double cw, a0, a1, a2;
};

// The cutoff must lie between 0 and 22050 Hz, half the sample rate; above that alpha turns
// negative, a2 exceeds 1 and the output grows without settling.
Poles ButterworthPoles(double cutoff_hz) {
  const double w0 = 2.0 * kPi * cutoff_hz / kSampleRate;
  const double alpha = std::sin(w0) / (2.0 * kButterworthQ);
  const double cw = std::cos(w0);
  const double a0 = 1.0 + alpha;
  return {cw, a0, -2.0 * cw / a0, (1.0 - alpha) / a0};
}

// The section over `x` in place. Low- and high-pass weigh the input and the input two samples back
// alike, so b0 stands for b2 as well.
void RunSection(double b0, double b1, const Poles& p, std::vector<double>& x) {
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  for (double& s : x) {
    const double y = b0 * s + b1 * x1 + b0 * x2 - p.a1 * y1 - p.a2 * y2;
    x2 = x1;
    // The input has to be saved before s is overwritten with the output.
    x1 = s;
    y2 = y1;
    y1 = y;
    s = y;
  }
}

void BlockDc(std::vector<double>& x) {
  // About 0.99715, so a constant offset dies away with a time constant near 351 samples, or 8 ms.
  const double r = 1.0 - 2.0 * kPi * kDcCutoffHz / kSampleRate;
  double previous_in = 0.0, previous_out = 0.0;
  for (double& s : x) {
    const double y = s - previous_in + r * previous_out;
    previous_in = s;
    previous_out = y;
    s = y;
  }
}

// Whatever the envelope and filters left, the clip starts and ends on exact silence.
void FadeEdges(std::vector<double>& x) {
  // 88 samples at each end, or half of a shorter clip so that the two fades never overlap.
  const auto m = std::min(static_cast<std::size_t>(kEdgeFadeS * kSampleRate), x.size() / 2);
  for (std::size_t i = 0; i < m; ++i) {
    const double w = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(m));
    x[i] *= w;
    x[x.size() - 1 - i] *= w;
  }
}

// Unity gain below the knee, then a tanh curve that never reaches the ceiling.
double Limit(double s) {
  const double knee = FromDb(kLimiterKneeDb);
  const double ceiling = FromDb(kCeilingDb);
  const double a = std::abs(s);
  if (a <= knee) return s;
  // The curve leaves the knee with slope 1, so there is no corner. An input of 1.0 comes out near
  // 0.807, between the knee at 0.501 and the ceiling at 0.841.
  return std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)), s);
}

std::vector<double> Scaled(const std::vector<double>& x, double gain) {
  std::vector<double> y(x.size());
  std::transform(x.begin(), x.end(), y.begin(), [gain](double s) { return Limit(gain * s); });
  return y;
}

}  // namespace

void LowPass(double cutoff_hz, std::vector<double>& samples) {
  const Poles p = ButterworthPoles(cutoff_hz);
  // These weights sum to the same value as the denominator at 0 Hz, so steady levels pass at gain
  // 1.
  RunSection((1.0 - p.cw) / 2.0 / p.a0, (1.0 - p.cw) / p.a0, p, samples);
}

void HighPass(double cutoff_hz, std::vector<double>& samples) {
  const Poles p = ButterworthPoles(cutoff_hz);
  // The negative middle weight cancels the outer two at 0 Hz, so a constant input settles to zero.
  RunSection((1.0 + p.cw) / 2.0 / p.a0, -(1.0 + p.cw) / p.a0, p, samples);
}

double ActiveRms(const std::vector<double>& samples) {
  const auto window = static_cast<std::size_t>(kActiveWindowS * kSampleRate);
  std::vector<std::pair<double, std::size_t>> windows;  // sum of squares, sample count
  double loudest = 0.0;
  for (std::size_t begin = 0; begin < samples.size(); begin += window) {
    const std::size_t end = std::min(begin + window, samples.size());
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += samples[i] * samples[i];
    windows.emplace_back(sum, end - begin);
    loudest = std::max(loudest, sum / static_cast<double>(end - begin));
  }
  // Mean squares are powers, hence the division by 10: 20 dB down is a factor of 0.01. In pure
  // silence the threshold is 0 and every window counts, giving 0.
  const double threshold = loudest * std::pow(10.0, -kActiveRangeDb / 10.0);
  double sum = 0.0;
  std::size_t count = 0;
  for (const auto& [window_sum, window_count] : windows) {
    if (window_sum / static_cast<double>(window_count) < threshold) continue;
    sum += window_sum;
    count += window_count;
  }
  return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

std::vector<double> Synthesise(const Effect& effect) {
  double length_s = 0.0;
  for (const Note& note : effect.notes)
    length_s = std::max(length_s, note.start_s + NoteLength(effect, note));
  std::vector<double> out(static_cast<std::size_t>(std::ceil(length_s * kSampleRate)), 0.0);

  Noise noise(kNoiseSeed);
  for (const Note& note : effect.notes) AddNote(effect, note, noise, out);
  if (effect.lowpass_hz > 0.0) LowPass(effect.lowpass_hz, out);
  BlockDc(out);
  // Comes last because the filters can leave the edges away from zero.
  FadeEdges(out);
  return out;
}

std::vector<double> Render(const Effect& effect) {
  return Normalise(Synthesise(effect), kTargetRmsDb + effect.level_db);
}

// The limiter takes a little off the loudest clips, so the gain is refined on the limited result.
std::vector<double> Normalise(const std::vector<double>& x, double target_db) {
  const double rms = ActiveRms(x);
  // Silent or empty input has no level to scale from and would divide by zero.
  if (rms <= 0.0) return x;
  const double target = FromDb(target_db);
  double gain = target / rms;
  // Each pass limits a fresh copy of x, so limiting never stacks. If the result measures 0.9 of
  // the target, the gain rises by 1/0.9, about 1.11.
  for (int pass = 0; pass < 6; ++pass) gain *= target / ActiveRms(Scaled(x, gain));
  return Scaled(x, gain);
}

std::vector<std::int16_t> ToPcm16(const std::vector<double>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](double s) {
    // Clamping comes before the narrowing cast, so 1.2 becomes 32767 instead of wrapping to a
    // negative sample.
    return static_cast<std::int16_t>(std::clamp(std::lround(s * 32767.0), -32768L, 32767L));
  });
  return pcm;
}

}  // namespace sfxgen

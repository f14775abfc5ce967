// The synthesiser behind sfxgen: one small voice (oscillator + optional sine partial + noise, a pitch
// glide, vibrato, an amplitude envelope) played once per note, then a low-pass, a DC blocker, edge fades
// and loudness normalisation. Everything is plain double arithmetic with a seeded noise source, so the
// same table gives the same samples on every run.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sfxgen {

/// Every clip is mono at this rate, the rate the game opens its audio device at.
constexpr int kSampleRate = 44100;
/// Every clip's active part is brought to this RMS level (dBFS), before its own trim.
constexpr double kTargetRmsDb = -18.0;
/// No sample ever exceeds this level (dBFS); the soft limiter approaches it smoothly.
constexpr double kCeilingDb = -1.5;

enum class Shape { kSine, kTriangle, kSquare, kSaw };

/// Amplitude envelope of one note. Attack rises to 1, decay falls to `sustain`, the note holds there
/// for its own hold time, release falls to 0. Each stage is a smooth curve so no stage starts a click.
struct Envelope {
  double attack_s = 0.005;
  double decay_s = 0.05;
  double sustain = 0.5;
  double release_s = 0.05;
};

/// One note of an effect: when it starts, its pitch relative to the effect's base, how long it holds.
struct Note {
  double start_s = 0.0;
  double semitones = 0.0;
  double hold_s = 0.0;
  double gain = 1.0;  ///< Loudness of this note against the others of the same effect.
};

/// One row of the sound table: everything that makes an effect sound the way it does.
struct Effect {
  std::string_view name;
  Shape shape = Shape::kSine;
  double duty = 0.5;  ///< High fraction of a square cycle.
  double base_hz = 440.0;
  double glide_semitones = 0.0;  ///< Pitch moves by this much over `glide_s` after each note-on.
  double glide_s = 0.0;
  double vibrato_hz = 0.0;
  double vibrato_cents = 0.0;
  double partial_ratio = 2.0;  ///< An extra sine at this multiple of the pitch...
  double partial_mix = 0.0;    ///< ...at this level relative to the main oscillator.
  double noise_mix = 0.0;      ///< White noise level relative to the main oscillator.
  double noise_decay_s = 0.0;  ///< Noise fades with this time constant; 0 keeps it steady.
  double lowpass_hz = 0.0;     ///< 0 leaves the voice unfiltered.
  double level_db = 0.0;       ///< Trim against the common loudness target.
  Envelope amp;
  std::vector<Note> notes;
};

/// Two-pole Butterworth low-pass over `samples` at kSampleRate, in place: bright shapes keep their
/// character without fizz.
void LowPass(double cutoff_hz, std::vector<double>& samples);

/// Two-pole Butterworth high-pass over `samples` at kSampleRate, in place.
void HighPass(double cutoff_hz, std::vector<double>& samples);

/// Synthesises the effect as floating-point samples at kSampleRate, already faded and normalised:
/// active RMS at kTargetRmsDb + level_db, no sample beyond kCeilingDb, silent first and last sample.
std::vector<double> Render(const Effect& effect);

/// The voice alone: every note, filtered, edges faded, at the oscillators' own level (level_db unused).
/// Music mixes many of these before it brings the whole to its loudness.
std::vector<double> Synthesise(const Effect& effect);

/// Scales `samples` so that their active RMS is `target_db`, through the soft limiter that keeps every
/// sample below kCeilingDb. Interleaved channels are measured together.
std::vector<double> Normalise(const std::vector<double>& samples, double target_db);

/// Rounds to 16-bit PCM, clamping anything out of range.
std::vector<std::int16_t> ToPcm16(const std::vector<double>& samples);

/// RMS over the active part: the 10 ms windows within 20 dB of the loudest one. Full scale is 1.0.
double ActiveRms(const std::vector<double>& samples);

}  // namespace sfxgen

/*
 * Mixes a parsed score down to one interleaved stereo loop. Each instrument becomes a mono track
 * covering two passes of the form, which is panned into the left and right buses and also added to
 * two mono sends, one for the echo and one for the room. Once all the voices are in, the echo runs
 * over its send and adds its repeats to the dry buses, and the room is computed separately for
 * each channel. Only the samples of the second pass are copied out, and they alone go into the
 * loudness step.
 */
#include "tools/musicgen/Mix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace musicgen {
namespace {

constexpr double kRate = sfxgen::kSampleRate;
constexpr double kTailS = 4.0;  // room for the last echoes and the room's decay
// Every crossing from one side to the other scales the repeat by this, so a slow signal comes back
// at 1, 0.38, then about 0.14. It has to stay below 1 or the echo would grow.
constexpr double kEchoFeedback = 0.38;
constexpr double kEchoDamp = 0.35;  // one-pole smoothing in the echo's loop: each repeat a little darker
constexpr double kEchoWet = 0.5;
constexpr double kRoomFeedback = 0.80;
constexpr double kRoomDamp = 0.3;
constexpr double kRoomWet = 0.35;

double FromDb(double db) {
  return std::pow(10.0, db / 20.0);
}

// Each drum is a fixed sfxgen row: a pitch-dropping sine for the kick, a tone under a burst of noise for
// the snare, short noise for the hat and a softer, longer one for the shaker.
struct DrumPatch {
  sfxgen::Effect voice;
  // Zero means no filter, as for the kick.
  double highpass_hz;
};

DrumPatch Drum(DrumKind kind) {
  using sfxgen::Shape;
  switch (kind) {
    case DrumKind::kKick:
      return {{.name = "kick",
               .shape = Shape::kSine,
               .base_hz = 130,
               .glide_semitones = -20,
               .glide_s = 0.06,
               .noise_mix = 0.3,
               .noise_decay_s = 0.004,
               .lowpass_hz = 4000,
               .amp = {.attack_s = 0.001, .decay_s = 0.30, .sustain = 0, .release_s = 0.02},
               .notes = {}},
              0};
    case DrumKind::kSnare:
      return {{.name = "snare",
               .shape = Shape::kTriangle,
               .base_hz = 185,
               .glide_semitones = -4,
               .glide_s = 0.04,
               .noise_mix = 2.2,
               .noise_decay_s = 0.09,
               .lowpass_hz = 8000,
               .amp = {.attack_s = 0.001, .decay_s = 0.20, .sustain = 0, .release_s = 0.02},
               .notes = {}},
              120};
    case DrumKind::kHat:
      return {{.name = "hat",
               .shape = Shape::kSine,
               .base_hz = 8200,
               .noise_mix = 3.0,
               .noise_decay_s = 0.025,
               .lowpass_hz = 12000,
               .amp = {.attack_s = 0.001, .decay_s = 0.06, .sustain = 0, .release_s = 0.01},
               .notes = {}},
              5000};
    case DrumKind::kShaker:
      return {{.name = "shaker",
               .shape = Shape::kSine,
               .base_hz = 6000,
               .noise_mix = 4.0,
               .noise_decay_s = 0.05,
               .lowpass_hz = 9000,
               .amp = {.attack_s = 0.012, .decay_s = 0.08, .sustain = 0, .release_s = 0.02},
               .notes = {}},
              3500};
    case DrumKind::kNone:
      break;
  }
  // A pitched instrument gets an empty patch, whose zero cutoff makes RenderVoice skip the
  // high-pass.
  return {};
}

// One voice over two passes of the form, in seconds from the first pass's start.
std::vector<double> RenderVoice(const Score& score, const Instrument& in) {
  const DrumPatch drum = Drum(in.drum);
  sfxgen::Effect voice = in.drum == DrumKind::kNone ? in.voice : drum.voice;
  voice.notes.clear();
  if (in.drum == DrumKind::kNone) voice.base_hz = 440.0;  // notes count semitones from a4
  const double spb = score.SecondsPerBeat();
  const double loop_beats = score.LoopBeats();
  const sfxgen::Envelope& amp = voice.amp;
  for (int pass = 0; pass < 2; ++pass) {
    double at = pass * loop_beats;
    for (const std::string& name : score.form) {
      const Section& section = score.sections.at(name);
      if (const auto it = section.events.find(in.name); it != section.events.end()) {
        for (const Event& e : it->second) {
          // Attack and decay come off the gated length to give the hold: 0.45 s with a 0.01 s
          // attack and a 0.10 s decay holds for 0.34 s. A note shorter than the two holds for 0 s,
          // and so does a drum hit, whatever its length in the score.
          const double held = in.drum == DrumKind::kNone ? e.length_beats * spb * in.gate : 0.0;
          voice.notes.push_back({.start_s = (at + e.start_beats) * spb,
                                 .semitones = in.drum == DrumKind::kNone ? e.midi - 69.0 : 0.0,
                                 .hold_s = std::max(0.0, held - amp.attack_s - amp.decay_s),
                                 .gain = e.gain});
        }
      }
      // A section in which the instrument has no events still takes its time, or everything after
      // it would start early.
      at += section.bars * score.meter;
    }
  }
  if (voice.notes.empty()) return {};
  std::vector<double> out = sfxgen::Synthesise(voice);
  if (in.detune_cents != 0.0) {
    // Notes are offsets from base_hz, so raising it shifts the whole part: 10 cents turn 440 Hz
    // into about 442.5 Hz.
    voice.base_hz *= std::exp2(in.detune_cents / 1200.0);
    const std::vector<double> sharp = sfxgen::Synthesise(voice);
    out.resize(std::max(out.size(), sharp.size()), 0.0);
    for (size_t i = 0; i < sharp.size(); ++i) out[i] = 0.5 * (out[i] + sharp[i]);
  }
  if (drum.highpass_hz > 0) sfxgen::HighPass(drum.highpass_hz, out);
  return out;
}

// A ping-pong echo: the left repeat comes first, the right one a delay later, each darker than the last.
void Echo(const std::vector<double>& send, size_t delay, std::vector<double>& left,
          std::vector<double>& right) {
  // A zero delay would make the loop below read the very samples it is about to write.
  if (delay == 0) return;
  std::vector<double> l(send.size(), 0.0), r(send.size(), 0.0);
  double smooth_l = 0.0, smooth_r = 0.0;
  for (size_t i = delay; i < send.size(); ++i) {
    // Only the left side hears the send; the right is fed from the left's repeats and the left
    // again from the right's. A click at 0 therefore sounds left at one delay, right at two and
    // left at three.
    smooth_l += (1.0 - kEchoDamp) * (send[i - delay] + kEchoFeedback * r[i - delay] - smooth_l);
    l[i] = smooth_l;
    smooth_r += (1.0 - kEchoDamp) * (kEchoFeedback * l[i - delay] - smooth_r);
    r[i] = smooth_r;
  }
  for (size_t i = 0; i < send.size(); ++i) {
    left[i] += kEchoWet * l[i];
    right[i] += kEchoWet * r[i];
  }
}

// A small room after the classic Schroeder design: four damped combs in parallel, two all-passes in
// series, lengths a little apart between the channels so the room is wide.
std::vector<double> Room(const std::vector<double>& send, int spread) {
  static constexpr std::array<int, 4> kCombs = {1116, 1188, 1277, 1356};
  static constexpr std::array<int, 2> kAllPasses = {556, 441};
  std::vector<double> out(send.size(), 0.0);
  for (int length : kCombs) {
    // The spread lengthens every delay line: with 23 the first comb is 1139 samples instead of
    // 1116.
    std::vector<double> line(static_cast<size_t>(length + spread), 0.0);
    double smooth = 0.0;
    size_t pos = 0;
    for (size_t i = 0; i < send.size(); ++i) {
      // The slot holds what was written one full line length ago, so it must be read before it is
      // overwritten.
      const double y = line[pos];
      smooth += (1.0 - kRoomDamp) * (y - smooth);
      line[pos] = send[i] + kRoomFeedback * smooth;
      out[i] += 0.25 * y;
      pos = (pos + 1) % line.size();
    }
  }
  for (int length : kAllPasses) {
    std::vector<double> line(static_cast<size_t>(length + spread), 0.0);
    size_t pos = 0;
    for (double& s : out) {
      const double delayed = line[pos];
      // The line takes the input plus half the delayed sample, and the output subtracts half of
      // that new value. This order matters: s is still the input here and becomes the output on
      // the next line.
      line[pos] = s + 0.5 * delayed;
      s = delayed - 0.5 * line[pos];
      pos = (pos + 1) % line.size();
    }
  }
  return out;
}

}  // namespace

std::vector<double> RenderLoop(const Score& score) {
  const double loop_s = score.LoopBeats() * score.SecondsPerBeat();
  // The length is rounded to whole samples once, so the second pass starts within half a sample of
  // index loop.
  const auto loop = static_cast<size_t>(std::lround(loop_s * kRate));
  const size_t total = 2 * loop + static_cast<size_t>(kTailS * kRate);
  std::vector<double> left(total, 0.0), right(total, 0.0), echo(total, 0.0), room(total, 0.0);
  for (const Instrument& in : score.instruments) {
    const std::vector<double> dry = RenderVoice(score, in);
    const double gain = FromDb(in.level_db);
    // Constant power: a voice keeps its loudness wherever it is placed.
    const double angle = (std::clamp(in.pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    // The root of two brings a centred voice back to its plain gain: cos 45° times 1.414 is 1.
    // Hard left gives 1.414 and 0.
    const double gl = gain * std::cos(angle) * std::numbers::sqrt2;
    const double gr = gain * std::sin(angle) * std::numbers::sqrt2;
    for (size_t i = 0; i < std::min(dry.size(), total); ++i) {
      left[i] += gl * dry[i];
      right[i] += gr * dry[i];
      // The sends follow the level but not the pan, so a voice's echo starts on the left wherever
      // the voice sits.
      echo[i] += in.echo_send * gain * dry[i];
      room[i] += in.reverb_send * gain * dry[i];
    }
  }
  Echo(echo, static_cast<size_t>(std::lround(score.echo_beats * score.SecondsPerBeat() * kRate)), left,
       right);
  const std::vector<double> room_l = Room(room, 0);
  const std::vector<double> room_r = Room(room, 23);
  std::vector<double> out(2 * loop);
  for (size_t i = 0; i < loop; ++i) {
    // Starting at loop skips the first pass, whose opening has no earlier echoes under it.
    out[2 * i] = left[loop + i] + kRoomWet * room_l[loop + i];
    out[2 * i + 1] = right[loop + i] + kRoomWet * room_r[loop + i];
  }
  return sfxgen::Normalise(out, kMusicRmsDb);
}

}  // namespace musicgen

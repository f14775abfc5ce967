// The score format musicgen reads (assets/music/*.score). Plain text, one statement a line; "#" at the
// start of a line or after a space starts a comment (inside a note it is a sharp). A score is a header,
// its instruments and its sections:
//
//   tempo 120                 beats (quarter notes) per minute
//   meter 4                   beats per bar
//   key   G major             the key (major or minor); note and chord names are absolute, and a
//                             note outside the key's scale must say so with "!" (a guard on typos)
//   form  intro A A B A       sections in the order they play; the whole form is the loop
//   echo  0.75                delay of the tempo-locked echo, in beats (optional, default 0.75)
//
//   instrument NAME key=value ...    a pitched voice; keys (all optional):
//     shape=sine|triangle|square|saw   duty=0.5   attack= decay= sustain= release= (seconds, 0..1)
//     lowpass=HZ   vibrato=HZ:CENTS   partial=RATIO:MIX   noise=MIX:DECAY_S   glide=SEMITONES:SECONDS
//     detune=CENTS (a second oscillator this far sharp, for width)   gate=0.9 (held part of each slot)
//     level=DB (against the others)   pan=-1..1   echo=SEND   reverb=SEND   centre=NOTE (chords are
//     voiced as close to this note as they can; default c4)
//   drum NAME KIND key=value ...     a percussion voice; KIND is kick, snare, hat or shaker; keys:
//     level=   pan=   echo=   reverb=
//
//   section NAME BARS         starts a section; each line after it is "VOICE | bar | bar ...", and
//                             a voice's second line in a section continues where the first ended
//
// Inside a bar the tokens share the bar equally: four tokens are quarter notes in 4/4, eight are
// eighths. A token is a note ("c4", "f#5", "bb2"), a chord ("C", "Am", "F#m7", "Bbmaj7", "Gsus4",
// "D7", "Cadd9", "Esus2"), "-" (the sounding note or chord holds one more slot), "." (rest), or for a
// drum "x" (hit) and "o" (soft hit). A note may end in "'" to sound softer. A voice that a
// section leaves out is silent there; every line of a section must fill exactly BARS bars.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/sfxgen/Synth.h"

namespace musicgen {

enum class DrumKind { kNone, kKick, kSnare, kHat, kShaker };

/// How one voice sounds: the synthesiser's row for it and its place in the mix.
struct Instrument {
  std::string name;
  DrumKind drum = DrumKind::kNone;
  sfxgen::Effect voice;       ///< Shape, envelope, filter; its notes are filled in by the arranger.
  double detune_cents = 0.0;  ///< A second oscillator this far sharp; 0 for none.
  double gate = 0.9;          ///< Fraction of its slots a note is held before its release.
  double level_db = 0.0;
  double pan = 0.0;  ///< -1 left .. 1 right.
  double echo_send = 0.0;
  double reverb_send = 0.0;
  int centre_midi = 60;  ///< Chords are voiced closest to this pitch.
};

/// One struck note, chord tone or drum hit, in beats from the start of the form.
struct Event {
  double start_beats = 0.0;
  double length_beats = 0.0;
  int midi = 0;  ///< Unused for drums.
  double gain = 1.0;
};

/// A section: for each voice that plays in it, its events from the section's start.
struct Section {
  std::string name;
  int bars = 0;
  std::map<std::string, std::vector<Event>> events;
};

struct Score {
  double tempo_bpm = 120.0;
  int meter = 4;
  int key_tonic = 0;  ///< Pitch class 0..11 (c = 0).
  bool key_minor = false;
  double echo_beats = 0.75;
  std::vector<std::string> form;
  std::vector<Instrument> instruments;
  std::map<std::string, Section> sections;

  double SecondsPerBeat() const { return 60.0 / tempo_bpm; }
  /// The form's length in beats: one loop.
  double LoopBeats() const;
};

/// Reads a score; throws std::runtime_error naming the file and line of the first mistake.
Score ReadScore(const std::filesystem::path& path);
/// Parses score text; `origin` names it in errors.
Score ParseScore(const std::string& text, const std::string& origin);

}  // namespace musicgen

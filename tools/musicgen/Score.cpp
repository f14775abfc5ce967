/*
 * Reads the text form of a score and reports the first mistake as an exception that names the
 * source and line. Parse strips the comment from each line and passes the words to Statement,
 * which stores a setting, adds a voice, starts a section or hands a line with bars to VoiceLine.
 * Events gather in the open section, which joins the score only when the next section or the end
 * of the text closes it. Because lines act in order, the meter, key and voices have to stand
 * before the voice lines that use them.
 */
#include "tools/musicgen/Score.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace musicgen {
namespace {

// Semitones above the tonic.
constexpr std::array<int, 7> kMajorScale = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinorScale = {0, 2, 3, 5, 7, 8, 10};

struct ChordQuality {
  const char* suffix;
  // Semitones above the root; 14 is the ninth, an octave and a whole tone up.
  std::vector<int> intervals;
};

// Longest suffixes first, so that "maj7" is not read as "m" followed by junk.
const std::vector<ChordQuality>& Qualities() {
  static const std::vector<ChordQuality> kQualities = {
      {"madd9", {0, 3, 7, 14}}, {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},   {"sus4", {0, 5, 7}},
      {"add9", {0, 4, 7, 14}},  {"dim", {0, 3, 6}},      {"m7", {0, 3, 7, 10}}, {"7", {0, 4, 7, 10}},
      {"6", {0, 4, 7, 9}},      {"m", {0, 3, 7}},        {"", {0, 4, 7}},
  };
  return kQualities;
}

// A "#" opens a comment at the start of a line or after a space; inside a word it is a sharp.
size_t CommentStart(const std::string& line) {
  // In "c#4 # soft" the first mark belongs to the note and the second starts the comment.
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
  // With no comment the result is the line's length, so the caller's erase removes nothing.
  return line.size();
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), {}};
}

class Parser {
 public:
  explicit Parser(std::string origin) : origin_(std::move(origin)) {}

  Score Parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      ++line_;
      line.erase(CommentStart(line));
      const std::vector<std::string> words = Words(line);
      if (!words.empty()) Statement(line, words);
    }
    // The last section has no following header to close it.
    FinishSection();
    // The checks below concern the whole text, so Fail leaves the line number out.
    line_ = 0;
    if (score_.form.empty()) Fail("no form");
    // The form may be written above the sections it names, so its names can only be checked once
    // everything is read.
    for (const std::string& name : score_.form)
      if (!score_.sections.contains(name)) Fail("the form names a section '" + name + "' that is not there");
    return score_;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(origin_ + (line_ > 0 ? ":" + std::to_string(line_) : "") + ": " + what);
  }

  double Number(const std::string& text) const {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The number must use up the whole word, so "1.5x" fails. The empty text needs its own test,
    // as strtod stops at its end at once and would let "level=" pass as 0.
    if (text.empty() || *end != '\0' || !std::isfinite(value)) Fail("'" + text + "' is not a number");
    return value;
  }

  std::pair<double, double> Pair(const std::string& text) const {
    const size_t colon = text.find(':');
    // Only the first colon splits: "5:12" gives 5 and 12, while "1:2:3" fails because "2:3" is not
    // a number.
    if (colon == std::string::npos) Fail("'" + text + "' is not A:B");
    return {Number(text.substr(0, colon)), Number(text.substr(colon + 1))};
  }

  // Reads a letter with an optional sharp or flat and moves `at` past it; without a letter from a
  // to g it returns nothing and leaves `at` alone. The result is 0 for c up to 11 for b.
  static std::optional<int> PitchClass(const std::string& text, size_t& at) {
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (at >= text.size()) return std::nullopt;
    const char letter = static_cast<char>(text[at] | 0x20);
    if (letter < 'a' || letter > 'g') return std::nullopt;
    int pc = kLetters[letter - 'a'];
    ++at;
    if (at < text.size() && text[at] == '#')
      pc += 1, ++at;
    else if (at < text.size() && text[at] == 'b')
      pc += 11, ++at;
    // A flat adds 11 rather than taking 1 away, which keeps the sum from going negative: "bb" is
    // 11 + 11 = 22, so 10. "b#" wraps from 12 to 0.
    return pc % 12;
  }

  // "f#4" -> 66; the optional marks "'" (soft) and "!" (outside the key) follow the octave.
  int NoteMidi(const std::string& token, double* gain, bool check_key) const {
    // The octave is a single digit. A caller that passes no gain, as for a voice's centre, gets
    // the soft mark rejected.
    size_t at = 0;
    const std::optional<int> pc = PitchClass(token, at);
    if (!pc || at >= token.size() || token[at] < '0' || token[at] > '9')
      Fail("'" + token + "' is not a note");
    const int octave = token[at++] - '0';
    bool outside = false;
    for (; at < token.size(); ++at) {
      if (token[at] == '\'' && gain)
        *gain = 0.6;
      else if (token[at] == '!')
        outside = true;
      else
        Fail("'" + token + "' is not a note");
    }
    if (check_key && !outside && !InKey(*pc)) Fail("'" + token + "' is outside the key; mark it with '!'");
    // c4 is 12 * 5 + 0 = 60 and a4 is 69, the note the mixer tunes to 440 Hz.
    return 12 * (octave + 1) + *pc;
  }

  bool InKey(int pc) const {
    const auto& scale = score_.key_minor ? kMinorScale : kMajorScale;
    // In d major the tonic is 2, so the seventh step gives (2 + 11) % 12 = 1, which is c sharp.
    for (int step : scale)
      if ((score_.key_tonic + step) % 12 == pc) return true;
    return false;
  }

  // A chord's tones, each the pitch of its class nearest the voice's centre: close voicings that move
  // little from one chord to the next.
  std::vector<int> ChordMidis(const std::string& token, int centre) const {
    // The root is used below without a test, so the token must start with a letter from A to G;
    // Token checks that before it calls.
    size_t at = 0;
    const std::optional<int> root = PitchClass(token, at);
    const std::string suffix = token.substr(at);
    for (const ChordQuality& q : Qualities()) {
      // The whole rest of the token must equal the suffix, and a bare root matches the empty one,
      // the major triad.
      if (suffix != q.suffix) continue;
      std::vector<int> midis;
      for (int interval : q.intervals) {
        const int pc = (*root + interval) % 12;
        // The doubled remainder stays in 0..11 even for a negative difference. Around 60, G lands
        // on 55 and stays; E lands on 52, which is 8 below, and moves up to 64. Every tone ends
        // between 6 below the centre and 5 above it.
        int midi = centre - ((centre - pc) % 12 + 12) % 12;  // at or below the centre
        if (centre - midi > 6) midi += 12;
        midis.push_back(midi);
      }
      return midis;
    }
    Fail("'" + token + "' is not a chord");
  }

  // The first word picks the statement, but only with a fitting number of words. Otherwise the
  // line falls through to the last two branches, where it is taken as a voice line if it has a bar
  // sign and refused if not.
  void Statement(const std::string& line, const std::vector<std::string>& w) {
    const std::string& head = w[0];
    if (head == "tempo" && w.size() == 2) {
      score_.tempo_bpm = Number(w[1]);
      if (score_.tempo_bpm < 30 || score_.tempo_bpm > 300) Fail("tempo out of 30..300");
    } else if (head == "meter" && w.size() == 2) {
      score_.meter = static_cast<int>(Number(w[1]));
      if (score_.meter < 1 || score_.meter > 12) Fail("meter out of 1..12");
    } else if (head == "key" && w.size() == 3) {
      size_t at = 0;
      const std::optional<int> pc = PitchClass(w[1], at);
      if (!pc || at != w[1].size() || (w[2] != "major" && w[2] != "minor")) Fail("key is NOTE major|minor");
      score_.key_tonic = *pc;
      score_.key_minor = w[2] == "minor";
    } else if (head == "echo" && w.size() == 2) {
      score_.echo_beats = Number(w[1]);
    } else if (head == "form" && w.size() >= 2) {
      // A later form line replaces an earlier one.
      score_.form.assign(w.begin() + 1, w.end());
    } else if (head == "instrument" && w.size() >= 2) {
      AddInstrument(w, 2, DrumKind::kNone);
    } else if (head == "drum" && w.size() >= 3) {
      static const std::map<std::string, DrumKind> kKinds = {{"kick", DrumKind::kKick},
                                                             {"snare", DrumKind::kSnare},
                                                             {"hat", DrumKind::kHat},
                                                             {"shaker", DrumKind::kShaker}};
      const auto kind = kKinds.find(w[2]);
      if (kind == kKinds.end()) Fail("drum kind is kick, snare, hat or shaker");
      AddInstrument(w, 3, kind->second);
    } else if (head == "section" && w.size() == 3) {
      // The open section has to be stored before the name is checked, or two neighbours with the
      // same name would not be noticed.
      FinishSection();
      section_ = Section{w[1], static_cast<int>(Number(w[2])), {}};
      if (section_->bars < 1) Fail("a section has at least one bar");
      if (score_.sections.contains(w[1])) Fail("section '" + w[1] + "' twice");
      // Both maps describe one section only: each voice starts again at beat 0, and a "-" cannot
      // reach back into the section before.
      filled_.clear();
      open_.clear();
    } else if (line.find('|') != std::string::npos) {
      VoiceLine(line);
    } else {
      Fail("cannot read '" + head + "' here");
    }
  }

  // Options start at first_key, which is one word later for a drum because its kind comes after
  // the name. Names must be unique since a section's events are filed under them.
  void AddInstrument(const std::vector<std::string>& w, size_t first_key, DrumKind drum) {
    Instrument in;
    in.name = w[1];
    in.drum = drum;
    in.voice.name = "music";
    for (const Instrument& other : score_.instruments)
      if (other.name == in.name) Fail("voice '" + in.name + "' twice");
    for (size_t i = first_key; i < w.size(); ++i) {
      const size_t eq = w[i].find('=');
      if (eq == std::string::npos) Fail("'" + w[i] + "' is not key=value");
      const std::string key = w[i].substr(0, eq);
      const std::string value = w[i].substr(eq + 1);
      if (key == "level")
        in.level_db = Number(value);
      else if (key == "pan")
        in.pan = Number(value);
      else if (key == "echo")
        in.echo_send = Number(value);
      else if (key == "reverb")
        in.reverb_send = Number(value);
      else if (drum != DrumKind::kNone)
        Fail("a drum takes only level, pan, echo and reverb");
      else
        PitchedKey(in, key, value);
    }
    score_.instruments.push_back(in);
  }

  // Handles the keys a drum may not use. Keys that take a pair, such as vibrato and glide, are
  // written A:B.
  void PitchedKey(Instrument& in, const std::string& key, const std::string& value) {
    sfxgen::Effect& v = in.voice;
    if (key == "shape") {
      if (value == "sine")
        v.shape = sfxgen::Shape::kSine;
      else if (value == "triangle")
        v.shape = sfxgen::Shape::kTriangle;
      else if (value == "square")
        v.shape = sfxgen::Shape::kSquare;
      else if (value == "saw")
        v.shape = sfxgen::Shape::kSaw;
      else
        Fail("shape is sine, triangle, square or saw");
    } else if (key == "duty")
      v.duty = Number(value);
    else if (key == "attack")
      v.amp.attack_s = Number(value);
    else if (key == "decay")
      v.amp.decay_s = Number(value);
    else if (key == "sustain")
      v.amp.sustain = Number(value);
    else if (key == "release")
      v.amp.release_s = Number(value);
    else if (key == "lowpass")
      v.lowpass_hz = Number(value);
    else if (key == "vibrato")
      std::tie(v.vibrato_hz, v.vibrato_cents) = Pair(value);
    else if (key == "partial")
      std::tie(v.partial_ratio, v.partial_mix) = Pair(value);
    else if (key == "noise")
      std::tie(v.noise_mix, v.noise_decay_s) = Pair(value);
    else if (key == "glide")
      std::tie(v.glide_semitones, v.glide_s) = Pair(value);
    else if (key == "detune")
      in.detune_cents = Number(value);
    else if (key == "gate")
      in.gate = Number(value);
    else if (key == "centre")
      in.centre_midi = NoteMidi(value, nullptr, false);
    else
      Fail("unknown key '" + key + "'");
    // This runs after every key and looks at the whole envelope, not just at the value that was
    // set.
    if (v.amp.attack_s <= 0 || v.amp.decay_s <= 0 || v.amp.release_s <= 0)
      Fail("attack, decay and release are longer than 0");
  }

  const Instrument& Voice(const std::string& name) const {
    for (const Instrument& in : score_.instruments)
      if (in.name == name) return in;
    Fail("no voice '" + name + "'");
  }

  // A line is the voice's name and then its bars, as in "lead | c4 - e4 . | g4".
  void VoiceLine(const std::string& line) {
    if (!section_) Fail("a voice line before any section");
    std::vector<std::string> parts;
    std::istringstream in(line);
    for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
    const std::vector<std::string> head = Words(parts[0]);
    if (head.size() != 1) Fail("a voice line starts with the voice's name");
    const Instrument& voice = Voice(head[0]);
    std::vector<Event>& events = section_->events[voice.name];
    // The position is kept by reference for the whole section, so a voice can go on over several
    // lines.
    double& at = filled_[voice.name];
    for (size_t p = 1; p < parts.size(); ++p) {
      const std::vector<std::string> tokens = Words(parts[p]);
      // A blank bar takes no time; a silent one needs a ".".
      if (tokens.empty()) continue;
      // The tokens share the bar evenly: with a meter of 4, eight tokens last 0.5 beats each and
      // three last 1.333.
      const double slot = static_cast<double>(score_.meter) / static_cast<double>(tokens.size());
      for (const std::string& token : tokens) {
        Token(voice, token, at, slot, events, open_[voice.name]);
        at += slot;
      }
    }
  }

  // Turns one token into events at `at`, in beats from the section's start. `open` is the number
  // of events at the end of the list that sounded last, which a following "-" makes longer.
  void Token(const Instrument& voice, const std::string& token, double at, double slot,
             std::vector<Event>& events, size_t& open) {
    if (token == ".") {
      // A rest closes the note, so a "-" right after it is an error.
      open = 0;
      return;
    }
    if (token == "-") {
      if (open == 0) Fail("'-' holds nothing");
      // All tones of a chord grow together: after a triad, open is 3 and the last three events get
      // one more slot.
      for (size_t i = events.size() - open; i < events.size(); ++i) events[i].length_beats += slot;
      return;
    }
    if (voice.drum != DrumKind::kNone) {
      if (token != "x" && token != "o") Fail("a drum plays 'x', 'o' or '.'");
      // The pitch is 0 because the mixer ignores it for drums, and open goes back to 0 because a
      // hit cannot be held.
      events.push_back({at, slot, 0, token == "x" ? 1.0 : 0.45});
      open = 0;
      return;
    }
    // Upper case means a chord and lower case a note: "A" is a major triad, while "a4" is a single
    // pitch.
    if (token[0] >= 'A' && token[0] <= 'G') {
      const std::vector<int> midis = ChordMidis(token, voice.centre_midi);
      for (int midi : midis) events.push_back({at, slot, midi, 1.0});
      open = midis.size();
      return;
    }
    double gain = 1.0;
    const int midi = NoteMidi(token, &gain, true);
    events.push_back({at, slot, midi, gain});
    open = 1;
  }

  void FinishSection() {
    if (!section_) return;
    const double beats = section_->bars * score_.meter;
    // Only voices with a line in this section are measured; the others are silent in it. The small
    // tolerance allows for slots such as 4/3, whose sum may not be exact.
    for (const auto& [name, filled] : filled_)
      if (std::abs(filled - beats) > 1e-9)
        Fail("section '" + section_->name + "': voice '" + name + "' fills " + std::to_string(filled) +
             " beats of " + std::to_string(beats));
    score_.sections[section_->name] = *section_;
    section_.reset();
  }

  std::string origin_;
  // Counts from 1 while lines are read; 0 stands for the text as a whole.
  int line_ = 0;
  Score score_;
  // The section being filled, empty before the first header and after FinishSection.
  std::optional<Section> section_;
  // Beats written so far in the open section, by voice.
  std::map<std::string, double> filled_;
  std::map<std::string, size_t> open_;  // per voice: events at the end of its list that a "-" extends
};

}  // namespace

double Score::LoopBeats() const {
  double beats = 0;
  // A section counts each time the form names it: "a a b" with 4 bars each and a meter of 4 is 48
  // beats. A name with no section would throw here, which the check at the end of Parse rules out
  // for parsed scores.
  for (const std::string& name : form) beats += sections.at(name).bars * meter;
  return beats;
}

Score ParseScore(const std::string& text, const std::string& origin) {
  // Each text gets its own parser, as the line count and the half-built score live in it.
  return Parser(origin).Parse(text);
}

Score ReadScore(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error(path.string() + ": cannot read");
  std::stringstream text;
  text << file.rdbuf();
  // The path serves as the origin, so messages start with the file's name. An empty file gets this
  // far and fails with "no form".
  return ParseScore(text.str(), path.string());
}

}  // namespace musicgen

/*
 * Turns script text into checked, time-ordered lines and plays them back against a clock.
 * ParseScript splits each line into words, has Check validate and sometimes rewrite the arguments,
 * then sorts by time. ScriptRunner walks that list with one forward index and looks up the handler
 * by verb. RunDue stops at the first line that is not yet due, so the lines given to SetLines must
 * already be sorted, as ParseScript leaves them.
 */
#include "engine/harness/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The rest of the line after the first `skip` words, for paths that may hold spaces ("Scroll View").
std::string RestAfter(std::string_view line, size_t skip) {
  // Each round passes leading blanks and then one word. With skip 2, "2.0 click Menu/Scroll View"
  // gives "Menu/Scroll View". Blanks inside the rest are kept as written, which joining the split
  // words again would not do.
  size_t i = 0;
  for (size_t w = 0; w < skip; ++w) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  std::string rest(line.substr(i));
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  return rest;
}

// The parser reads "inf" and "infinity" too; a line at an infinite time would never run.
bool ParseTime(const std::string& s, double& out) {
  // The finite test also refuses NaN, which would break the ordering the sort by time depends on.
  return ParseDouble(s, out) && std::isfinite(out) && out >= 0;
}

bool IsInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole word must be consumed: "12a" stops before its end, and a number too large for int
  // sets an error code. The pointer handler converts the same word again without checking, so it
  // relies on this test.
  return ec == std::errc() && p == s.data() + s.size();
}

// Checks the arguments of one verb; returns an empty string when they are fine.
std::string Check(const std::string& verb, std::vector<std::string>& args, std::string_view raw) {
  auto want = [&](bool ok, const char* usage) {
    return ok ? std::string() : std::string("expected ") + usage;
  };
  if (verb == "key") {
    if (args.size() != 2 || (args[0] != "down" && args[0] != "up")) return want(false, "'key down|up KEY'");
    if (KeyFromName(args[1]) == Key::kUnknown)
      return "unknown key '" + args[1] + "'; the keys, in any case, are: " + KeyNameList();
    return {};
  }
  if (verb == "pointer") {
    if (args.size() < 3 || (args[0] != "down" && args[0] != "up") || !IsInt(args[1]))
      return want(false, "'pointer down|up ID PATH'");
    // The path was split at its blanks, so it is taken again from the raw line after four words:
    // time, verb, phase and id. "1 pointer down 0 Scroll View" ends with the arguments "down", "0"
    // and "Scroll View".
    args = {args[0], args[1], RestAfter(raw, 4)};
    return {};
  }
  if (verb == "click" || verb == "dump-tree" || verb == "screenshot") {
    if (args.empty()) return want(false, verb == "click" ? "'click PATH'" : "a file name");
    args = {RestAfter(raw, 2)};
    return {};
  }
  if (verb == "focus")
    return want(args.size() == 1 && (args[0] == "lost" || args[0] == "gained"), "'focus lost|gained'");
  if (verb == "push")
    return want((args.size() == 2 && args[0] == "token") || (args.size() == 3 && args[0] == "message"),
                "'push token TOKEN' or 'push message SENDER ID'");
  // The outcome word itself is not checked here; RunAdLine passes it to ParseShowResult.
  if (verb == "ad")
    return want(args.size() == 2 && args[0] == "result", "'ad result finished|skipped|failed'");
  if (verb == "send") return want(args.size() == 2 || args.size() == 3, "'send OBJECT OPERATION [ARGUMENT]'");
  if (verb == "quit") return want(args.empty(), "nothing after 'quit'");
  return "unknown event '" + verb + "'";
}

}  // namespace

std::optional<std::vector<ScriptLine>> ParseScript(std::string_view text, std::string& error) {
  std::vector<ScriptLine> lines;
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string_view view(raw);
    // The comment is cut before splitting, and Check gets the same shortened view, so a rebuilt
    // path cannot pick up comment text. A line holding nothing else has no words and is skipped,
    // though it still counts in the numbering.
    if (auto hash = view.find('#'); hash != std::string_view::npos) view = view.substr(0, hash);
    auto words = Words(view);
    if (words.empty()) continue;
    ScriptLine line;
    line.number = number;
    line.text = raw;
    if (words.size() < 2 || !ParseTime(words[0], line.time)) {
      error = "script line " + std::to_string(number) + ": expected 'TIME EVENT ...': " + raw;
      return std::nullopt;
    }
    line.verb = words[1];
    line.args.assign(words.begin() + 2, words.end());
    if (auto problem = Check(line.verb, line.args, view); !problem.empty()) {
      error = "script line " + std::to_string(number) + ": " + problem + ": " + raw;
      return std::nullopt;
    }
    lines.push_back(std::move(line));
  }
  // Stable, so lines with equal times run in the order they were written.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
  return lines;
}

Value ParseScriptValue(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  // The order of the attempts decides the type: "7" is an int, while "7.5" leaves ".5" unread by
  // the integer parser and goes on to the float attempt.
  int i = 0;
  if (auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
      ec == std::errc() && p == text.data() + text.size())
    return i;
  if (float f = 0; ParseFloat(text, f)) return f;
  return std::string(text);
}

void ScriptRunner::RunDue(double now) {
  // A small tolerance so that "1.5" fires on the frame whose clock reads 1.4999999.
  constexpr double kEpsilon = 1e-9;
  while (next_ < lines_.size() && lines_[next_].time <= now + kEpsilon) {
    // The index advances before the handler runs, so a handler that calls RunDue itself does not
    // get the same line again.
    RunNow(lines_[next_++]);
  }
}

void ScriptRunner::RunNow(const ScriptLine& line) {
  auto it = handlers_.find(line.verb);
  // Check knows the verbs but not which handlers were registered, so a valid script can still
  // reach this point. The line is logged and dropped, and the run goes on.
  if (it == handlers_.end()) {
    Log::Error("script line " + std::to_string(line.number) + ": nothing handles '" + line.verb +
               "' in this build");
    return;
  }
  it->second(line);
}

}  // namespace engine

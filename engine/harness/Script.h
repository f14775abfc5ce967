// Timed input scripts for headless runs: one event a line, "TIME VERB ARGS", times in seconds of
// unscaled run time, '#' starts a comment. Parsing checks every line before the run starts; the
// runner hands each line to the handler of its verb when its time has come.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

struct ScriptLine {
  double time = 0;
  int number = 0;    // line number in the file, from 1
  std::string verb;  // key, pointer, click, focus, push, ad, send, dump-tree, screenshot, quit
  std::vector<std::string> args;
  std::string text;  // the line as written, for messages
};

/// Parses a script. On the first malformed line returns nothing and sets `error` to a message
/// naming the line.
std::optional<std::vector<ScriptLine>> ParseScript(std::string_view text, std::string& error);

/// A `send` argument: an int, a float, true/false, or else the text itself.
Value ParseScriptValue(std::string_view text);

class ScriptRunner {
 public:
  using Handler = std::function<void(const ScriptLine&)>;

  void SetLines(std::vector<ScriptLine> lines) { lines_ = std::move(lines), next_ = 0; }
  /// The handler for a verb; a later one replaces an earlier one.
  void On(std::string verb, Handler handler) { handlers_[std::move(verb)] = std::move(handler); }
  /// Runs every line due at `now` (unscaled seconds), in order.
  void RunDue(double now);
  /// Runs `line` at once, whatever its time, as its verb's handler would when it is due.
  void RunNow(const ScriptLine& line);
  bool Finished() const { return next_ >= lines_.size(); }

 private:
  std::vector<ScriptLine> lines_;
  size_t next_ = 0;
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace engine

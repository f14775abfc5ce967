// Fuzzes the input script reader. Whatever it accepts must be in time order with finite, non-negative
// times and known verbs, and must read back the same when its accepted lines are parsed again on their
// own (comments and blank lines dropped); the arguments of `send` go through the value parser too.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/harness/Script.h"

namespace {

[[noreturn]] void Fail(const char* what, const engine::ScriptLine& line) {
  std::fprintf(stderr, "%s: line %d '%s'\n", what, line.number, line.text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::set<std::string, std::less<>> kVerbs = {
      "key", "pointer", "click", "focus", "push", "ad", "send", "quit", "dump-tree", "screenshot"};
  std::string error;
  const auto lines = engine::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!lines) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string again_text;
  for (size_t i = 0; i < lines->size(); ++i) {
    const engine::ScriptLine& line = (*lines)[i];
    if (!std::isfinite(line.time) || line.time < 0) Fail("time not finite and non-negative", line);
    if (i > 0 && line.time < (*lines)[i - 1].time) Fail("out of time order", line);
    if (!kVerbs.count(line.verb)) Fail("unknown verb accepted", line);
    if (line.verb == "send" && line.args.size() == 3) engine::ParseScriptValue(line.args[2]);
    again_text += line.text + "\n";
  }
  const auto again = engine::ParseScript(again_text, error);
  if (!again || again->size() != lines->size()) std::abort();
  for (size_t i = 0; i < lines->size(); ++i) {
    const engine::ScriptLine &a = (*lines)[i], &b = (*again)[i];
    if (a.time != b.time || a.verb != b.verb || a.args != b.args) Fail("reads back differently", a);
  }
  return 0;
}

// Every registered component type through its field table, to catch a codec whose writing its own
// reading does not take back. For each type that can be made: its fields written, read into a fresh
// one and written again must give the same values; then values moved off the defaults (numbers
// stepped, switches flipped) are read, and writing those and reading them once more must hold still.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Registry;
}

namespace testing_support {

struct RoundTripReport {
  int types = 0;                    // types made and checked
  int fields = 0;                   // fields checked over all of them
  std::vector<std::string> faults;  // one line each: type, field, what was written and what came back
};

/// Needs a live runtime: some codecs resolve resources through it.
RoundTripReport RoundTripEveryType(const engine::Registry& registry);

}  // namespace testing_support

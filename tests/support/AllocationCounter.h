// Counts C++ heap allocations of this test program while counting is on, to pin code paths that must
// not allocate (a steady rendered frame). The global operator new of engine_tests and game_tests is
// replaced for it.
#pragma once

namespace testing_support {

class AllocationCounter {
 public:
  /// Starts counting from zero.
  AllocationCounter();
  ~AllocationCounter();
  /// Allocations since construction.
  long Count() const;
};

}  // namespace testing_support

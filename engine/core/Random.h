// The shared seedable random generator (xorshift128). Seeding with the same signed 32-bit value
// gives the same stream on every machine.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(int32_t seed);
  /// Uniform in [0, 1].
  static float Value();
  /// Uniform in [min, max] (both ends included).
  static float Range(float min, float max);
  /// Uniform in [min, max) ; returns min when max <= min.
  static int Range(int min, int max);
  static uint32_t NextUInt();
};

}  // namespace engine

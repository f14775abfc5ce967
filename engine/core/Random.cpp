/*
 * Keeps one process-wide four-word xorshift state, which every draw advances by one step. The
 * ranged forms build on NextUInt, so each call shifts the stream for all later callers.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

struct State {
  uint32_t x = 0, y = 0, z = 0, w = 0;
};

// Seed 0 gives x = 0 but y = 1, so the state is not all zero, from which xorshift would yield only
// zeros.
State Seeded(int32_t seed) {
  State s;
  s.x = static_cast<uint32_t>(seed);
  s.y = s.x * 1812433253u + 1u;
  s.z = s.y * 1812433253u + 1u;
  s.w = s.z * 1812433253u + 1u;
  return s;
}

State state = Seeded(0);

}  // namespace

void Random::InitState(int32_t seed) {
  state = Seeded(seed);
}

uint32_t Random::NextUInt() {
  const uint32_t t = state.x ^ (state.x << 11);
  state.x = state.y;
  state.y = state.z;
  state.z = state.w;
  state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
  return state.w;
}

float Random::Value() {
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The subtraction is done in 64 bits because max - min can exceed an int.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

}  // namespace engine

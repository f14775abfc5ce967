// Game time, kept by each world (World.h) and read here for the current one. Scaled time stops at a
// time scale of 0; unscaled time always runs. Inside a physics tick Delta() is the fixed step, as hooks
// there expect.
#pragma once

#include <cstdint>

namespace engine {

/// The clock of one world; Time reads the current world's.
struct TimeState {
  float scale = 1;
  float delta = 0;
  float unscaled_delta = 0;
  double elapsed = 0;
  double unscaled_elapsed = 0;
  int64_t frame_count = 0;
  float alpha = 0;
  bool in_physics = false;
};

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  /// At most this many physics steps per frame; the rest of a long stall is dropped.
  static constexpr int kMaxStepsPerFrame = 8;

  static float Scale() { return Now().scale; }
  static void SetScale(float scale) { Now().scale = scale < 0 ? 0 : scale; }
  /// Scaled duration of the current frame, or the fixed step inside a physics tick.
  static float Delta() { return Now().in_physics ? kFixedStep : Now().delta; }
  static float UnscaledDelta() { return Now().unscaled_delta; }
  static float FixedDelta() { return kFixedStep; }
  /// Scaled seconds since the runtime started.
  static double Elapsed() { return Now().elapsed; }
  static double UnscaledElapsed() { return Now().unscaled_elapsed; }
  static int64_t FrameCount() { return Now().frame_count; }
  /// How far rendering is between the last two physics states (0..1).
  static float InterpolationAlpha() { return Now().alpha; }

  /// The current world's clock; a spare one, that no frame advances, while no world is current.
  static TimeState& Now();
};

}  // namespace engine

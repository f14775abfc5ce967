// Game time. Scaled time stops at a time scale of 0; unscaled time always runs. Inside a physics tick
// Delta() is the fixed step, as hooks there expect.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  /// At most this many physics steps per frame; the rest of a long stall is dropped.
  static constexpr int kMaxStepsPerFrame = 8;

  static float Scale() { return scale_; }
  static void SetScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
  /// Scaled duration of the current frame, or the fixed step inside a physics tick.
  static float Delta() { return in_physics_ ? kFixedStep : delta_; }
  static float UnscaledDelta() { return unscaled_delta_; }
  static float FixedDelta() { return kFixedStep; }
  /// Scaled seconds since the runtime started.
  static double Elapsed() { return elapsed_; }
  static double UnscaledElapsed() { return unscaled_elapsed_; }
  static int64_t FrameCount() { return frame_count_; }
  /// How far rendering is between the last two physics states (0..1).
  static float InterpolationAlpha() { return alpha_; }

 private:
  friend class Runtime;
  static void Reset();

  static inline float scale_ = 1;
  static inline float delta_ = 0;
  static inline float unscaled_delta_ = 0;
  static inline double elapsed_ = 0;
  static inline double unscaled_elapsed_ = 0;
  static inline int64_t frame_count_ = 0;
  static inline float alpha_ = 0;
  static inline bool in_physics_ = false;
};

}  // namespace engine

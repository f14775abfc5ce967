// Simple particles: emitted at a rate over time while playing and in bursts, each moving, fading and
// shrinking over its lifetime; drawn as small sprites (or discs when no sprite is set). Deterministic:
// each playback's random stream comes from `seed` and the number of earlier playbacks, never from the
// clock or the object's id. Advances on scaled frame time, so nothing moves at a time scale of 0, unless
// `unscaled_time` is set (an effect over a stopped game).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/DrawList.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Burst {
    float time = 0;  // seconds after Play
    int count = 10;
  };
  struct EmissionModule {
    float rate_over_time = 10;  // particles per second while playing; fractions carry over frames
    std::vector<Burst> bursts;  // fire again each cycle of a looping system
  };

  EmissionModule emission;
  float duration = 1;  // seconds of one cycle; a non-looping system stops emitting after it
  bool looping = true;
  bool play_on_awake = true;
  float start_lifetime = 1;
  float start_speed = 1;
  float start_size = 0.1f;       // world units
  float end_size_factor = 0.2f;  // size at the end of life, as a factor of the start size
  Color start_color{1, 1, 1, 1};
  Color end_color{1, 1, 1, 0};
  float spread_degrees = 360;      // emission cone around `direction`
  float direction = 90;            // degrees, counter-clockwise from +x, in the object's frame
  float gravity_modifier = 0;      // times the physics gravity
  bool world_space = true;         // particles stay where they were emitted as the object moves
  int max_particles = 200;         // at most kMaxParticles are kept, whatever a file asks
  bool destroy_when_done = false;  // a one-off effect removes its object when every particle is gone
  bool unscaled_time = false;      // advances on unscaled time: it plays while the game is stopped
  int seed = 1;
  SpriteRef sprite;
  std::string sorting_layer = "Default";
  int sorting_order = 0;

  /// The most live particles any system keeps: a file asking for billions must not take the memory.
  static constexpr int kMaxParticles = 10000;

  /// Starts (or restarts) a playback from time 0; live particles stay.
  void Play();
  /// Stops emitting; live particles finish their lives.
  void Stop();
  /// Emitting: between Play and Stop, or the end of a non-looping system's `duration`.
  bool IsPlaying() const { return playing_; }
  /// Live particles; never more than `max_particles` (nor kMaxParticles).
  int AliveCount() const { return static_cast<int>(particles_.size()); }
  /// World position of live particle `index` (0 .. AliveCount() - 1).
  Vec2 ParticlePosition(int index) const;

  /// Makes room for `max_particles`, so that playing never allocates; starts a playback when
  /// `play_on_awake`.
  void OnEnable() override;
  /// Deactivation clears the particles, as the effect is no longer shown.
  void OnDisable() override;
  /// Ages, moves and emits on scaled time; a done one-off effect destroys its object here.
  void OnFrame() override;
  /// One quad (with `sprite`) or disc per live particle, in world space.
  void OnDraw(DrawList& list) override;

 private:
  struct Particle {
    Vec2 position, velocity;  // world space, or the object's frame when !world_space
    float age = 0, lifetime = 1;
  };
  void Advance(float dt);
  void Emit(int count);
  int Capacity() const { return std::clamp(max_particles, 0, kMaxParticles); }
  void MakeRoom();
  float Random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool played_ = false;  // Play has run at least once (destroy_when_done waits for it)
  bool destroy_requested_ = false;
  float cycle_time_ = 0;  // seconds into the current cycle
  double emit_debt_ = 0;  // particles owed by the rate, below one
  uint32_t plays_ = 0;
  uint32_t rng_ = 0;
  SortingLayerCache layer_;
};

template <>
struct FieldCodec<ParticleSystem::Burst> {
  static bool Read(ParticleSystem::Burst& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const ParticleSystem::Burst& v);
};

/// {"rate_over_time": 10, "bursts": [{"time": 0, "count": 30}]}
template <>
struct FieldCodec<ParticleSystem::EmissionModule> {
  static bool Read(ParticleSystem::EmissionModule& v, const nlohmann::json& j, LoadContext& ctx);
  static nlohmann::json Write(const ParticleSystem::EmissionModule& v);
};

}  // namespace engine

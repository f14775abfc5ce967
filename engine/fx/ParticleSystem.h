// Simple particles: emitted at a rate over time while playing and in bursts, each moving, fading and
// shrinking over its lifetime; drawn as small sprites (or discs when no sprite is set). Deterministic:
// a system's random stream is seeded from `seed` and its object's id is not used.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Burst {
    float time = 0;  // seconds after Play
    int count = 10;
  };
  struct EmissionModule {
    float rate_over_time = 10;  // particles per second while playing
    std::vector<Burst> bursts;
  };

  EmissionModule emission;
  float duration = 1;           // seconds of one cycle
  bool looping = true;
  bool play_on_awake = true;
  float start_lifetime = 1;
  float start_speed = 1;
  float start_size = 0.1f;      // world units
  float end_size_factor = 0.2f; // size at the end of life, as a factor of the start size
  Color start_color{1, 1, 1, 1};
  Color end_color{1, 1, 1, 0};
  float spread_degrees = 360;   // emission cone around `direction`
  float direction = 90;         // degrees, counter-clockwise from +x, in the object's frame
  float gravity_modifier = 0;
  bool world_space = true;      // particles stay where they were emitted as the object moves
  int max_particles = 200;
  bool destroy_when_done = false;  // a one-off effect removes its object when every particle is gone
  int seed = 1;
  SpriteRef sprite;
  std::string sorting_layer = "Default";
  int sorting_order = 0;

  void Play();
  void Stop();  // stops emitting; live particles finish
  bool IsPlaying() const { return playing_; }
  int AliveCount() const { return static_cast<int>(particles_.size()); }

  void OnEnable() override;
  void OnFrame() override;
  void OnDraw(DrawList& list) override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1;
  };
  void Emit(int count);
  float Random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycle_time_ = 0;
  float emit_debt_ = 0;
  size_t next_burst_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace engine

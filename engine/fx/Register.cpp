#include "engine/fx/Register.h"

#include "engine/content/Registry.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void RegisterFxComponents(Registry& registry) {
  registry.Add<ParticleSystem>("ParticleSystem")
      .Field("emission", &ParticleSystem::emission)
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("play_on_awake", &ParticleSystem::play_on_awake)
      .Field("start_lifetime", &ParticleSystem::start_lifetime)
      .Field("start_speed", &ParticleSystem::start_speed)
      .Field("start_size", &ParticleSystem::start_size)
      .Field("end_size_factor", &ParticleSystem::end_size_factor)
      .Field("start_color", &ParticleSystem::start_color)
      .Field("end_color", &ParticleSystem::end_color)
      .Field("spread_degrees", &ParticleSystem::spread_degrees)
      .Field("direction", &ParticleSystem::direction)
      .Field("gravity_modifier", &ParticleSystem::gravity_modifier)
      .Field("world_space", &ParticleSystem::world_space)
      .Field("max_particles", &ParticleSystem::max_particles)
      .Field("destroy_when_done", &ParticleSystem::destroy_when_done)
      .Field("seed", &ParticleSystem::seed)
      .Field("sorting_layer", &ParticleSystem::sorting_layer)
      .Field("sorting_order", &ParticleSystem::sorting_order)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop);
}

}  // namespace engine

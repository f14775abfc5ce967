/*
 * Tells the registry which fx components exist, under which names their fields and operations are
 * reached, and how to get at the colour of the components that can be tinted. The strings are the
 * names used by data, while the member pointers tie each one to its C++ member, so a member can be
 * renamed freely but a changed string no longer matches existing data.
 */
#include "engine/fx/Register.h"

#include "engine/core/Registry.h"
#include "engine/fx/Animator.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/FollowCamera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Timeline.h"
#include "engine/fx/Tint.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterFxComponents(Registry& registry) {
  registry.Add<FollowCamera>("FollowCamera")
      .Field("follow", &FollowCamera::follow)
      .Field("offset", &FollowCamera::offset)
      .Field("damping", &FollowCamera::damping)
      .Field("dead_zone", &FollowCamera::dead_zone)
      .Operation("SnapToTarget", &FollowCamera::SnapToTarget);
  // Registered without fields or operations: its state is private, and Shake needs two arguments,
  // so a shake is started from code.
  registry.Add<CameraShake>("CameraShake");
  // Values are bound to the members as they are; limits such as the one on max_particles are
  // applied where the system uses them. Play and Stop take no argument, so an animator event on
  // the same object can name them.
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
      .Field("unscaled_time", &ParticleSystem::unscaled_time)
      .Field("seed", &ParticleSystem::seed)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("sorting_layer", &ParticleSystem::sorting_layer)
      .Field("sorting_order", &ParticleSystem::sorting_order)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop);

  // No operations here, as Play needs a state name.
  registry.Add<Animator>("Animator")
      .Field("states", &Animator::states)
      .Field("transitions", &Animator::transitions)
      .Field("events", &Animator::events)
      .Field("default_state", &Animator::default_state)
      .Field("speed", &Animator::speed)
      .Field("pose_interval", &Animator::pose_interval);

  registry.Add<Timeline>("Timeline")
      .Field("clips", &Timeline::clips)
      .Field("length", &Timeline::length)
      .Field("play_on_awake", &Timeline::play_on_awake)
      .Operation("Play", &Timeline::Play)
      .Operation("Stop", &Timeline::Stop);

  // The cast is unchecked, so the name given must be the one of the type cast to. Returning a
  // reference lets the caller change the component's own colour in place.
  RegisterTint(registry, "SpriteRenderer",
               {[](Component& c) -> Color& { return static_cast<SpriteRenderer&>(c).color; }});
  RegisterTint(registry, "Image", {[](Component& c) -> Color& { return static_cast<Image&>(c).color; }});
  // Text also supplies a second accessor, a pointer to its string; the two registrations above
  // give only the colour.
  RegisterTint(registry, "Text",
               {[](Component& c) -> Color& { return static_cast<Text&>(c).color; },
                [](Component& c) { return &static_cast<Text&>(c).text; }});
}

}  // namespace engine

/*
 * Simulates and draws one emitter's particles. OnFrame picks the clock and hands the delta to
 * Advance, which first ages, moves and removes the particles already alive, then walks the
 * emission cycle and calls Emit for what the rate and the bursts owe. A new particle therefore
 * starts at age 0 and first moves on the next advance. Play resets the cycle, the debt and the
 * random stream but not the particle list, which Emit fills and OnDraw only reads.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/NestedFields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

// Rounding of many small frame times must not lose a particle: 2.5/s for 2 s is 5, not 4.
constexpr double kDebtTolerance = 1e-4;
// Floor for the cycle length. With a duration of 0 a looping system would use up no time per pass,
// and the loop in Advance would never end.
constexpr float kShortestCycle = 0.001f;

// Spreads nearby inputs over the whole 32-bit range, so that consecutive playbacks do not start
// with similar streams. Zero maps to zero, which Play has to handle.
uint32_t MixBits(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

Color LerpColor(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void ParticleSystem::Play() {
  playing_ = true;
  played_ = true;
  cycle_time_ = 0;
  emit_debt_ = 0;
  rng_ = MixBits(static_cast<uint32_t>(seed) * 0x9e3779b9u + plays_++);
  // The xorshift in Random01 can never leave a state of 0; every draw would be 0.
  if (rng_ == 0) rng_ = 1;
  MakeRoom();
}

// Only ever grows the storage. Play and Emit call it again because max_particles may have been
// raised since OnEnable.
void ParticleSystem::MakeRoom() {
  if (particles_.capacity() < static_cast<size_t>(Capacity()))
    particles_.reserve(static_cast<size_t>(Capacity()));
}

void ParticleSystem::Stop() {
  playing_ = false;
}

Vec2 ParticleSystem::ParticlePosition(int index) const {
  const Vec2 p = particles_.at(static_cast<size_t>(index)).position;
  return world_space ? p : Owner().TransformPoint(p);
}

void ParticleSystem::OnEnable() {
  MakeRoom();
  if (play_on_awake) Play();
}

void ParticleSystem::OnDisable() {
  particles_.clear();
  playing_ = false;
}

void ParticleSystem::OnFrame() {
  const float dt = unscaled_time ? Time::UnscaledDelta() : Time::Delta();
  if (dt <= 0) return;
  Advance(dt);
  // Tested after Advance, so the frame that removes the last particle also requests the
  // destruction.
  if (destroy_when_done && played_ && !playing_ && particles_.empty() && !destroy_requested_) {
    destroy_requested_ = true;
    World::Current().Destroy(Owner());
  }
}

void ParticleSystem::Advance(float dt) {
  if (!particles_.empty()) {
    Vec2 gravity = Physics2D::Gravity() * gravity_modifier;
    // Local particles are turned by the object's rotation when drawn, so gravity is turned back
    // first and they still fall straight down in the world.
    if (!world_space) gravity = Rotate(gravity, -Owner().Rotation());
    for (auto& p : particles_) {
      p.age += dt;
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
    }
    // Removal comes before emission, so the freed places can be filled in this same frame.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  }

  // A frame may cross the end of a cycle: emit up to the end, then wrap (or stop) and go on.
  const float length = std::max(duration, kShortestCycle);
  float remaining = dt;
  while (playing_ && remaining > 0) {
    // With a length of 1, a cycle time of 0.9 and a frame of 0.25, the first pass covers 0.1 and
    // ends the cycle; a looping system then spends the other 0.15 in the next one.
    const bool reaches_end = remaining >= length - cycle_time_;
    const float step = reaches_end ? length - cycle_time_ : remaining;
    const float from = cycle_time_;
    cycle_time_ = reaches_end ? length : cycle_time_ + step;
    remaining -= step;

    // The debt never exceeds what could be alive, so that an absurd rate cannot overflow the count.
    emit_debt_ = std::min(emit_debt_ + static_cast<double>(std::max(emission.rate_over_time, 0.0f)) * step,
                          static_cast<double>(kMaxParticles));
    // A debt of 4.99995 counts as 5 and leaves -0.00005, so the tolerance borrows from the next
    // particle and adds none over time. The debt is paid even when Emit has no room, so no backlog
    // bursts out later.
    const int owed = static_cast<int>(std::floor(emit_debt_ + kDebtTolerance));
    if (owed > 0) {
      emit_debt_ -= owed;
      Emit(owed);
    }
    // Each step includes its start but not its end, so a burst on the boundary of two steps fires
    // once. The last step of a cycle includes its end too, or a burst at exactly `duration` would
    // be lost.
    for (const auto& burst : emission.bursts)
      if (burst.time >= from && (burst.time < cycle_time_ || (reaches_end && burst.time <= cycle_time_)))
        Emit(burst.count);

    if (reaches_end) {
      if (looping)
        cycle_time_ = 0;
      else
        playing_ = false;
    }
  }
}

void ParticleSystem::Emit(int count) {
  count = std::min(count, Capacity() - AliveCount());
  if (count <= 0) return;
  MakeRoom();
  const Pose2D frame = Owner().WorldPose();
  for (int i = 0; i < count; ++i) {
    // Random01 stays below 1, so a direction of 90 with a spread of 60 gives angles from 60 up to,
    // but not including, 120.
    const float angle = direction + (Random01() - 0.5f) * spread_degrees;
    Particle p;
    p.lifetime = start_lifetime;
    if (world_space) {
      p.position = frame.position;
      p.velocity = Rotate({start_speed, 0}, angle + frame.rotation);
    } else {
      p.velocity = Rotate({start_speed, 0}, angle);
    }
    particles_.push_back(p);
  }
}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result cannot round up to 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::OnDraw(DrawList& list) {
  if (particles_.empty()) return;
  // Sorting layers are named by the renderer; particles keep to the first layer and order by
  // `sorting_order` within it.
  list.SetSort(DrawSpace::kWorld, layer_.Resolve(sorting_layer), sorting_order);
  const Pose2D frame = Owner().WorldPose();
  for (const auto& p : particles_) {
    // A lifetime of 0 would divide by zero; such a particle is drawn with its end size and colour.
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    const float size = start_size * Lerp(1.0f, end_size_factor, t);
    const Color color = LerpColor(start_color, end_color, t);
    const Vec2 center = world_space ? p.position : frame.Apply(p.position);
    if (sprite) {
      Pose2D pose;
      pose.position = center;
      pose.z = frame.z;
      list.Quad(&sprite, pose, {size, size}, {0.5f, 0.5f}, color);
    } else {
      list.Circle(center, size / 2, color);
    }
  }
}

bool FieldCodec<ParticleSystem::Burst>::Read(ParticleSystem::Burst& v, const nlohmann::json& j,
                                             LoadContext& ctx) {
  // Reads into a copy, so a failed read leaves `v` as it was.
  ParticleSystem::Burst out = v;
  if (!ReadNested(j, ctx, "bursts", {Nested("time", out.time), Nested("count", out.count)})) return false;
  v = out;
  return true;
}

nlohmann::json FieldCodec<ParticleSystem::Burst>::Write(const ParticleSystem::Burst& v) {
  return {{"time", v.time}, {"count", v.count}};
}

bool FieldCodec<ParticleSystem::EmissionModule>::Read(ParticleSystem::EmissionModule& v,
                                                      const nlohmann::json& j, LoadContext& ctx) {
  ParticleSystem::EmissionModule out = v;
  if (!ReadNested(j, ctx, "emission",
                  {Nested("rate_over_time", out.rate_over_time), Nested("bursts", out.bursts)}))
    return false;
  v = std::move(out);
  return true;
}

nlohmann::json FieldCodec<ParticleSystem::EmissionModule>::Write(const ParticleSystem::EmissionModule& v) {
  return {{"rate_over_time", v.rate_over_time},
          {"bursts", FieldCodec<std::vector<ParticleSystem::Burst>>::Write(v.bursts)}};
}

}  // namespace engine

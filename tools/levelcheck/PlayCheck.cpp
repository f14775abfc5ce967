#include "tools/levelcheck/PlayCheck.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "src/game/GameManager.h"
#include "src/game/MapCheck.h"
#include "src/player/PlayerMovement.h"

namespace levelcheck {
namespace {

// Shorter flights are the ball skipping over a bump, not a jump or a fall worth a row of the table.
constexpr int kFlightFrames = 15;
// Every this many frames one is drawn and timed; the others only play.
constexpr int kDrawEvery = 10;
constexpr int kReloads = 5;
// A run that dies this often is caught in a loop of continues; it ends there.
constexpr int kMaxDeaths = 3;
// The walk along a landing's ground: step, the rise or drop that still counts as the same ground, and
// how far it looks.
constexpr float kProbeStep = 0.1f;
constexpr float kSameGround = 0.35f;
constexpr float kProbeReach = 40;

std::optional<engine::Vec2> GroundBelow(engine::Vec2 from, float depth, engine::LayerMask mask) {
  auto hit = engine::Physics2D::Raycast(from, {0, -1}, depth, mask);
  if (!hit || hit->normal.y < 0.5f) return std::nullopt;
  return hit->point;
}

// The width of the ground the ball stands on at `ball`: probes walk left and right along the surface
// until it drops away, rises into a wall or stops being ground.
float GroundStretch(engine::Vec2 ball, engine::LayerMask mask) {
  const auto under = GroundBelow(ball, 1.5f, mask);
  if (!under) return 0;
  float ends[2] = {under->x, under->x};
  for (int side = 0; side < 2; ++side) {
    const float dir = side == 0 ? -1.0f : 1.0f;
    float y = under->y;
    for (float dx = kProbeStep; dx <= kProbeReach; dx += kProbeStep) {
      const auto p = GroundBelow({under->x + dir * dx, y + 1}, 2, mask);
      if (!p || std::fabs(p->y - y) > kSameGround) break;
      y = p->y;
      ends[side] = p->x;
    }
  }
  return ends[1] - ends[0];
}

std::string At(engine::Vec2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
  return text;
}

// Milliseconds of this thread's processor time: other programs on a shared machine do not count in a
// level's frame and reload times, as they would on the wall clock.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool WinShown() {
  return engine::Time::Scale() == 0 && engine::Find("UI/finish_menu/win_text");
}

}  // namespace

PlayReport PlayLevel(const std::string& scene, double limit_seconds) {
  PlayReport report;
  bench::Options options;
  options.scene = scene;
  options.autopilot = true;
  bench::Session session(options, true);
  engine::Renderer& renderer = *session.GetRenderer();
  engine::Log::Clear();
  session.Start();
  session.Frame();
  renderer.DrawFrame();  // the scene's textures are made on its first draw

  std::vector<double> frames_ms;
  const engine::SceneObject* ball = nullptr;
  int airborne = 0, jumps_before = 0;
  float takeoff_x = 0;
  engine::Vec2 last_at;
  bool stopped = false;
  report.narrowest_landing = INFINITY;
  const long limit = static_cast<long>(limit_seconds * 60);
  for (long f = 0; f < limit; ++f) {
    const double t0 = ThreadMs();
    session.Frame();
    if (f % kDrawEvery == 0) {
      renderer.DrawFrame();
      frames_ms.push_back(ThreadMs() - t0);
    }
    if (WinShown()) {
      report.won = true;
      auto missed = [&](engine::SceneObject& o) {
        if (o.ActiveInHierarchy() && o.CompareTag("Spark"))
          report.faults.push_back("misses the spark at " + At(o.Position().xy()));
      };
      if (engine::SceneObject* map = engine::Find("map")) sparkroll::WalkTree(*map, missed);
      report.seconds =
          sparkroll::GameManager::instance ? sparkroll::GameManager::instance->level_time : f / 60.0;
      break;
    }
    const bool paused = engine::Time::Scale() == 0;
    engine::SceneObject* now = engine::Find("Player");
    if (paused && !stopped) {
      ++report.deaths;
      report.faults.push_back("dies at " + At(last_at));
      if (report.deaths >= kMaxDeaths) break;
    }
    stopped = paused;
    auto* move = now ? now->GetComponent<sparkroll::PlayerMovement>() : nullptr;
    if (!move || paused) continue;
    const engine::Vec2 at = now->Position().xy();
    last_at = at;
    if (now != ball) {  // a new ball (a continue): its flights start afresh
      ball = now, airborne = 0, jumps_before = move->jumps_left, takeoff_x = at.x;
      continue;
    }
    if (move->jumps_left < jumps_before) ++report.jumps;
    jumps_before = move->jumps_left;
    if (!move->on_ground) {
      ++airborne;
      continue;
    }
    if (airborne >= kFlightFrames) {
      report.longest_gap = std::fmax(report.longest_gap, std::fabs(at.x - takeoff_x));
      const float stretch = GroundStretch(at, move->ground_layer);
      if (stretch > 0) report.narrowest_landing = std::fmin(report.narrowest_landing, stretch);
    }
    airborne = 0;
    takeoff_x = at.x;
  }
  for (const auto& line : engine::Log::Lines())
    if (line.find("autopilot: no waypoint reached") != std::string::npos)
      report.faults.push_back("gets stuck: " + line);
  if (!std::isfinite(report.narrowest_landing)) report.narrowest_landing = 0;
  report.median_frame_ms = bench::Percentile(frames_ms, 0.5);

  std::vector<double> reloads;
  for (int i = 0; i < kReloads; ++i) reloads.push_back(bench::TimeLoad(session, ThreadMs).Total());
  // The fastest: on a loaded machine processor time still grows with the neighbours' use of caches and
  // cores, and load only ever adds to it.
  report.reload_ms = *std::min_element(reloads.begin(), reloads.end());
  return report;
}

}  // namespace levelcheck

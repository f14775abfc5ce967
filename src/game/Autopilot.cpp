#include "src/game/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/elements/DeadZone.h"
#include "src/elements/Waypoint.h"
#include "src/game/GameManager.h"

namespace sparkroll {
namespace {

// How hard the axis chases the wanted speed: a full axis for 3 units/s of error.
constexpr float kSpeedGain = 1.0f / 3.0f;
// The wanted speed grows with the distance to the waypoint, up to the cruise speed.
constexpr float kDistanceGain = 3.0f;
// Farther than the ball rolls in the longest frame (0.1 s at its top speed).
constexpr float kLongestRoll = 3.0f;
// The finish menu needs a moment to show before a finger would press it.
constexpr float kMenuDelay = 0.3f;

bool Pressable(const char* path) {
  engine::SceneObject* o = engine::Find(path);
  auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
  return button && button->interactable;
}

template <class Fn>
void ForEachComponent(const std::vector<std::unique_ptr<engine::SceneObject>>& roots, Fn&& fn) {
  struct Rec {
    static void Run(engine::SceneObject& o, Fn& f) {
      if (!o.ActiveInHierarchy()) return;
      f(o);
      for (const auto& c : o.Children()) Run(*c, f);
    }
  };
  for (const auto& r : roots) Rec::Run(*r, fn);
}

}  // namespace

void Autopilot::OnFirstFrame() {
  const engine::AppHost* app = engine::App::Host();
  active_ = always_on || (app && app->AutopilotRequested());
  if (!active_) return;
  for (Waypoint* w : LevelRoute()) route_.emplace_back(w);
  ball_ = engine::Find("Player");
  // After a continue the ball starts above a checkpoint: pick the route up where it is.
  const bool continued = GameManager::instance && GameManager::instance->IsCheckPointSet();
  if (ball_ && continued) next_ = NearestWaypoint(ball_->Position().x, ball_->Position().y);
  engine::Runtime::Current().GetInput().SetDriver(&axis_, &jump_);
  engine::Log::Info("autopilot: " + std::to_string(route_.size()) + " waypoints, starting at " +
                    std::to_string(next_));
}

void Autopilot::OnDisable() {
  if (active_) engine::Runtime::Current().GetInput().SetDriver(nullptr, nullptr);
}

void Autopilot::OnDestroy() {
  OnDisable();
}

size_t Autopilot::NearestWaypoint(float x, float y) const {
  size_t best = 0;
  float best_d = INFINITY;
  for (size_t i = 0; i < route_.size(); ++i) {
    if (!route_[i]) continue;
    const engine::Vec3 p = route_[i]->Owner().Position();
    const float d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    if (d < best_d) best_d = d, best = i;
  }
  return best;
}

void Autopilot::OnFrame() {
  if (!active_) return;
  jump_ = false;
  axis_ = 0;
  if (engine::Time::Scale() == 0) {
    AnswerFinishMenu();
    return;
  }
  menu_wait_ = 0;
  if (!ball_ || !ball_->ActiveInHierarchy()) return;
  if (!body_ || &body_->Owner() != ball_.Get()) body_ = ball_->GetComponent<engine::Rigidbody2D>();
  if (body_) Steer(*ball_, *body_);
}

void Autopilot::Steer(engine::SceneObject& ball, engine::Rigidbody2D& body) {
  const engine::Vec3 at = ball.Position();
  float target_x = at.x;
  if (death_plan_ == DeathPlan::kPending && GameManager::instance && GameManager::instance->IsCheckPointSet())
    seek_death_ = true;
  if (seek_death_) {
    // The nearest kill zone in the direction of travel (or any, when none lies ahead).
    float best = INFINITY;
    ForEachComponent(engine::Runtime::Current().SceneRoots(), [&](engine::SceneObject& o) {
      if (!o.GetComponent<DeadZone>()) return;
      const float d = std::fabs(o.Position().x - at.x);
      if (d < best) best = d, target_x = o.Position().x;
    });
  } else {
    while (next_ < route_.size() && !route_[next_]) ++next_;
    if (next_ >= route_.size()) return;  // the route is done: the exit is at its end
    Waypoint& w = *route_[next_];
    target_x = w.Owner().Position().x;
    // On a real clock a long frame may carry the ball past the waypoint's window in one step: passing
    // it counts as reaching it. A longer move than rolling makes in a frame is a respawn, not a pass.
    const bool passed = std::isfinite(last_x_) && std::fabs(at.x - last_x_) < kLongestRoll &&
                        (last_x_ - target_x) * (at.x - target_x) < 0;
    last_x_ = at.x;
    if (passed || std::fabs(target_x - at.x) < arrive_distance) {
      jump_ = w.jump;
      ++next_;
      since_progress_ = 0;
      return;
    }
  }
  const float dx = target_x - at.x;
  // Keep cruising through a waypoint when the route goes on the same way; slow down into one where
  // it turns back or ends.
  bool turns = true;
  if (!seek_death_ && next_ + 1 < route_.size() && route_[next_ + 1]) {
    const float after = route_[next_ + 1]->Owner().Position().x - target_x;
    turns = (after > 0) != (dx > 0);
  }
  const float wanted = turns ? std::clamp(dx * kDistanceGain, -cruise_speed, cruise_speed)
                             : (dx > 0 ? cruise_speed : -cruise_speed);
  axis_ = std::clamp((wanted - body.Velocity().x) * kSpeedGain, -1.0f, 1.0f);
  since_progress_ += engine::Time::Delta();
  if (since_progress_ > stuck_seconds && !reported_stuck_) {
    reported_stuck_ = true;
    engine::Log::Warning("autopilot: no waypoint reached for " + std::to_string(stuck_seconds) +
                         " s; steering to waypoint " + std::to_string(next_));
  }
}

void Autopilot::AnswerFinishMenu() {
  // A death with a checkpoint: continue, paying sparks when there are enough, else with a video.
  menu_wait_ += engine::Time::UnscaledDelta();
  if (menu_wait_ < kMenuDelay) return;
  menu_wait_ = 0;
  auto& rt = engine::Runtime::Current();
  if (engine::Find("UI/finish_menu/win_text")) {
    // Won: play on with the next level when the finish menu offers one, once the closing card after
    // the last level is read.
    if (engine::Find("UI/finish_menu/closing")) {
      engine::QueueUiClick(rt, "UI/finish_menu/closing/ok", "autopilot");
      return;
    }
    engine::SceneObject* label = engine::Find("UI/finish_menu/next/Text");
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (text && text->text == "NEXT") engine::QueueUiClick(rt, "UI/finish_menu/next", "autopilot");
    return;
  }
  if (Pressable("pay_for_check_point/sp_cost")) {
    engine::QueueUiClick(rt, "pay_for_check_point/sp_cost", "autopilot");
  } else if (Pressable("pay_for_check_point/video")) {
    engine::QueueUiClick(rt, "pay_for_check_point/video", "autopilot");
  } else if (Pressable("UI/finish_menu/last_check_point")) {
    engine::QueueUiClick(rt, "UI/finish_menu/last_check_point", "autopilot");
    seek_death_ = false;
    if (death_plan_ == DeathPlan::kPending) death_plan_ = DeathPlan::kDone;
  }
}

}  // namespace sparkroll

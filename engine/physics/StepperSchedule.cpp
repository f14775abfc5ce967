#include "engine/physics/StepperSchedule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// A stepper falls behind only farther out than its bodies doze, so that they sleep by then, and is
// stepped again well before they could wake.
constexpr float kWakeMargin = 4.0f;
constexpr float kBehindMargin = 5.0f;
constexpr float kGridCell = 8.0f;

uint64_t CellKey(int x, int y) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

int CellOf(float v) {
  return static_cast<int>(std::floor(v / kGridCell));
}

}  // namespace

struct StepperSchedule::Stepper final : PendingPose {
  StepperSchedule* schedule = nullptr;
  LazyStepper* stepper = nullptr;  // nullptr once forgotten
  SceneObject* object = nullptr;
  int64_t done = 0;         // the steps made so far
  int64_t stopped_at = -1;  // once stopped: the last step it owes
  bool stepping = false;    // in stepping_
  bool settled = false;     // in settled_
  bool filed = false;       // in behind_grid_, about `at`
  Vec2 at;                  // where it fell behind
  float reach = 0;          // of its object's bodies, when it fell behind
  uint64_t visited = 0;     // the grid query that last met it
  void Settle(SceneObject&) override { schedule->Settle(*this); }
};

StepperSchedule::StepperSchedule(Bodies& bodies) : bodies_(bodies) {}
StepperSchedule::~StepperSchedule() = default;

void StepperSchedule::CatchUp(Stepper& s, int64_t upto) {
  if (s.stopped_at >= 0) upto = std::min(upto, s.stopped_at);
  for (; s.done < upto; ++s.done) s.stepper->ApplyStep(*s.object);
}

void StepperSchedule::Settle(Stepper& s) {
  CatchUp(s, steps_);
  bodies_.BodiesBehind(*s.object);
  // Owes again from the next step on, unless a dynamic body comes near by then.
  if (!s.settled && s.stopped_at < 0) {
    s.settled = true;
    settled_.push_back(&s);
  }
}

bool StepperSchedule::Near(const Stepper& s, const std::vector<Reacher>& reachers) const {
  const float margin = s.stepping ? kBehindMargin : kWakeMargin;
  for (const Reacher& r : reachers) {
    const float d = s.reach + r.reach + margin;
    if ((r.position - s.at).SqrLength() < d * d) return true;
  }
  return false;
}

void StepperSchedule::FallBehind(Stepper& s) {
  s.stepping = false;
  s.at = s.object->WorldPose().position;
  s.reach = bodies_.ReachOf(*s.object);
  InGrid(s, true);
  s.object->SetPendingPose(&s);
}

void StepperSchedule::InGrid(Stepper& s, bool in) {
  const float r = s.reach + kWakeMargin;
  for (int x = CellOf(s.at.x - r); x <= CellOf(s.at.x + r); ++x)
    for (int y = CellOf(s.at.y - r); y <= CellOf(s.at.y + r); ++y) {
      if (in) {
        behind_grid_[CellKey(x, y)].push_back(&s);
        continue;
      }
      const auto cell = behind_grid_.find(CellKey(x, y));
      if (cell == behind_grid_.end()) continue;
      std::erase(cell->second, &s);  // an emptied cell stays, its room ready for the next
    }
  s.filed = in;
}

template <class Fn>
void StepperSchedule::ForEachFiledNear(Vec2 low, Vec2 high, Fn&& fn) {
  const uint64_t query = ++query_;
  auto visit = [&](Stepper* s) {
    if (s->visited == query) return;
    s->visited = query;
    fn(*s);
  };
  const double cells = (static_cast<double>(CellOf(high.x)) - CellOf(low.x) + 1) *
                       (static_cast<double>(CellOf(high.y)) - CellOf(low.y) + 1);
  if (!(cells <= static_cast<double>(behind_grid_.size()))) {
    // A query wider than the grid: every filed stepper instead.
    for (const auto& cell : behind_grid_)
      for (Stepper* s : cell.second) visit(s);
    return;
  }
  for (int x = CellOf(low.x); x <= CellOf(high.x); ++x)
    for (int y = CellOf(low.y); y <= CellOf(high.y); ++y)
      if (const auto cell = behind_grid_.find(CellKey(x, y)); cell != behind_grid_.end())
        for (Stepper* s : cell->second) visit(s);
}

void StepperSchedule::SettleAlong(Vec2 from, Vec2 to) {
  const Vec2 low{std::min(from.x, to.x), std::min(from.y, to.y)},
      high{std::max(from.x, to.x), std::max(from.y, to.y)};
  ForEachFiledNear(low, high, [&](Stepper& s) {
    if (s.object->HasPendingPose() && DistanceToSegment(s.at, from, to) <= s.reach + kWakeMargin)
      s.object->WorldPose();  // settles it
  });
}

void StepperSchedule::Advance(const std::vector<Reacher>& reachers) {
  ++steps_;
  for (Stepper* s : settled_) {
    s->settled = false;
    if (!s->stepper || s->stepping || s->stopped_at >= 0 || s->object->HasPendingPose()) continue;
    // Whoever read it may have moved it too.
    if (const Vec2 at = s->object->WorldPose().position; !(at == s->at)) {
      InGrid(*s, false);
      s->at = at;
      InGrid(*s, true);
    }
    s->object->SetPendingPose(s);
  }
  settled_.clear();
  if (forgotten_ > 0) {
    std::erase_if(steppers_, [](const auto& s) { return s->stepper == nullptr; });
    forgotten_ = 0;
  }
  size_t kept = 0;
  for (Stepper* s : stepping_) {
    s->at = s->object->WorldPose().position;
    if (Near(*s, reachers) || !bodies_.MayFallBehind(*s->object)) {
      CatchUp(*s, steps_);
      stepping_[kept++] = s;
    } else {
      FallBehind(*s);
    }
  }
  stepping_.resize(kept);
  waking_.clear();
  for (const Reacher& r : reachers)
    ForEachFiledNear(
        r.position - Vec2{r.reach, r.reach}, r.position + Vec2{r.reach, r.reach}, [&](Stepper& s) {
          if (Near(s, reachers) && std::find(waking_.begin(), waking_.end(), &s) == waking_.end())
            waking_.push_back(&s);
        });
  for (Stepper* s : waking_) {
    InGrid(*s, false);
    if (s->object->HasPendingPose()) s->object->SetPendingPose(nullptr);
    if (s->stopped_at >= 0) {
      // Stopped while behind: what it owed up to its stop, and no more steps.
      CatchUp(*s, s->stopped_at);
      bodies_.BodiesBehind(*s->object);
      continue;
    }
    // To the step before this one and its bodies told of it, as if it had been stepped all along;
    // this step's change then moves them as any other.
    s->stepping = true;
    CatchUp(*s, steps_ - 1);
    bodies_.BodiesBehind(*s->object);
    CatchUp(*s, steps_);
    stepping_.push_back(s);
  }
}

void StepperSchedule::Start(LazyStepper& stepper, SceneObject& object) {
  Stepper* s;
  if (auto it = stepper_of_.find(&stepper); it != stepper_of_.end()) {
    s = it->second;
    if (s->object->HasPendingPose()) s->object->SetPendingPose(nullptr);
    CatchUp(*s, steps_);
    bodies_.BodiesBehind(*s->object);
  } else {
    steppers_.push_back(std::make_unique<Stepper>());
    s = steppers_.back().get();
    s->schedule = this;
    s->stepper = &stepper;
    s->object = &object;
    stepper_of_[&stepper] = s;
    // Room for all of them in each list from the start, so that steps do not allocate.
    stepping_.reserve(steppers_.size());
    settled_.reserve(steppers_.size());
    waking_.reserve(steppers_.size());
  }
  s->done = steps_;
  s->stopped_at = -1;
  if (s->filed) InGrid(*s, false);
  if (!s->stepping) stepping_.push_back(s);
  s->stepping = true;
}

void StepperSchedule::Stop(LazyStepper& stepper) {
  const auto it = stepper_of_.find(&stepper);
  if (it == stepper_of_.end()) return;
  Stepper& s = *it->second;
  if (s.stepping) std::erase(stepping_, &s);
  s.stepping = false;
  // One still behind stays filed: a body coming near or a ray passing by settles it.
  if (s.filed && !s.object->HasPendingPose()) InGrid(s, false);
  s.stopped_at = steps_;
}

void StepperSchedule::Forget(LazyStepper& stepper) {
  const auto it = stepper_of_.find(&stepper);
  if (it == stepper_of_.end()) return;
  Stepper& s = *it->second;
  if (s.object->HasPendingPose()) s.object->SetPendingPose(nullptr);
  if (s.stepping) std::erase(stepping_, &s);
  s.stepping = false;
  if (s.filed) InGrid(s, false);
  s.stepper = nullptr;
  stepper_of_.erase(it);
  ++forgotten_;
}

int StepperSchedule::BehindCount() const {
  return static_cast<int>(std::count_if(steppers_.begin(), steppers_.end(), [this](const auto& s) {
    return s->stepper && s->done < (s->stopped_at >= 0 ? s->stopped_at : steps_);
  }));
}

}  // namespace engine

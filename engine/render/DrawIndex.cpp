#include "engine/render/DrawIndex.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

// The grid's budget: a level too wide for it gets larger cells instead.
constexpr double kMaxCells = 1 << 18;
// An entry over more cells than this is cheaper visited every frame than filed in each.
constexpr int kMaxCellsAnEntry = 256;

bool Finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// A grid coordinate in -1..limit, safe for any float (NaN gives -1).
int CellOf(float at, float origin, float cell, int limit) {
  const float c = std::floor((at - origin) / cell);
  if (!(c > -1)) return -1;
  return c < static_cast<float>(limit) ? static_cast<int>(c) : limit;
}

}  // namespace

void DrawIndex::Forget() {
  built_ = false;
  entries_.clear();
  loose_.clear();
  visible_.clear();
}

const std::vector<DrawEntry>& DrawIndex::Visible(World& world, const DrawList& list, const Rect& seen) {
  std::vector<uint32_t>& fired = world.FiredPoseWatches();
  bool rebuild = !built_ || world.TreeVersion() != tree_version_;
  // Tags left from an earlier build can only loosen an entry that did not move: harmless.
  for (size_t i = 0; i < fired.size() && !rebuild; ++i) {
    if (fired[i] >= entries_.size()) continue;
    Entry& entry = entries_[fired[i]];
    const SceneObject& moved = *entry.draw.object;
    if (entry.turns && moved.Position().xy() == entry.centre) {
      // Its owed steps were made (and turned it in place); it stays filed until it moves.
      const_cast<SceneObject&>(moved).WatchPose(fired[i]);
      continue;
    }
    // A body made to move since the build would draw without its interpolation.
    for (const auto& c : moved.Components())
      if (&c->Type() == body_type_ && static_cast<const Rigidbody2D&>(*c).body_type != BodyType::kStatic)
        rebuild = true;
    Loosen(fired[i]);
  }
  fired.clear();
  if (rebuild) Rebuild(world, list);

  ++frame_;
  picked_.clear();
  if (columns_ > 0) {
    const int x0 = std::max(CellX(seen.x) - 1, 0), x1 = std::min(CellX(seen.x + seen.w) + 1, columns_ - 1);
    const int y0 = std::max(CellY(seen.y) - 1, 0), y1 = std::min(CellY(seen.y + seen.h) + 1, rows_ - 1);
    if (!Finite(seen)) {
      // No view to ask about: everything, as the full walk would draw it.
      for (uint32_t i = 0; i < entries_.size(); ++i) Pick(i);
    } else {
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          for (uint32_t i : cells_[static_cast<size_t>(y) * columns_ + x]) Pick(i);
    }
  }
  for (uint32_t i : loose_) Pick(i);
  std::sort(picked_.begin(), picked_.end());
  visible_.clear();
  for (uint32_t i : picked_) visible_.push_back(entries_[i].draw);
  return visible_;
}

void DrawIndex::Rebuild(World& world, const DrawList& list) {
  tree_version_ = world.TreeVersion();
  built_ = true;
  entries_.clear();
  loose_.clear();
  frame_ = 0;
  for (const auto* roots : {&world.SceneRoots(), &world.PersistentRoots()})
    for (const auto& root : *roots) Add(*root, list);
  world.FiredPoseWatches().clear();  // the watches were set just now

  Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  for (const Entry& e : entries_) {
    if (e.loose) continue;
    lo = {std::min(lo.x, e.box.x), std::min(lo.y, e.box.y)};
    hi = {std::max(hi.x, e.box.x + e.box.w), std::max(hi.y, e.box.y + e.box.h)};
  }
  columns_ = rows_ = 0;
  if (lo.x <= hi.x) {
    origin_ = lo;
    cell_ = kCellSize;
    auto count = [&](float extent) { return static_cast<int>(std::floor(extent / cell_)) + 1; };
    while (static_cast<double>(count(hi.x - lo.x)) * count(hi.y - lo.y) > kMaxCells) cell_ *= 2;
    columns_ = count(hi.x - lo.x);
    rows_ = count(hi.y - lo.y);
  }
  const size_t cells = static_cast<size_t>(columns_) * rows_;
  if (cells_.size() < cells) cells_.resize(cells);
  for (size_t i = 0; i < cells; ++i) cells_[i].clear();
  for (uint32_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].loose) File(i);
}

void DrawIndex::Add(const SceneObject& object, const DrawList& list) {
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return;
  const auto index = static_cast<uint32_t>(entries_.size());
  // Steps owed to an object with descendants would move them too.
  const bool turns = object.HasPendingPose();
  bool subtree = turns && !object.Children().empty();
  bool draws = false;
  Rect box{0, 0, -1, -1};
  for (const auto& c : object.Components()) {
    if (&c->Type() == body_type_ && static_cast<const Rigidbody2D&>(*c).body_type != BodyType::kStatic)
      subtree = true;
    if (subtree) break;
    if (!c->Type().draws || !c->IsActiveAndEnabled()) continue;
    draws = true;
    Rect bounds;
    // Bounds it cannot tell: it may also draw its descendants itself (a layer).
    if (!c->DrawBounds(list, bounds)) {
      subtree = true;
      break;
    }
    Include(box, {bounds.x, bounds.y});
    Include(box, {bounds.x + bounds.w, bounds.y + bounds.h});
  }
  if (subtree) {
    entries_.push_back({{&object, true}, {}, true, false, {}});
    loose_.push_back(index);
    return;
  }
  if (draws) {
    Vec2 centre;
    if (turns) {
      // Reading the bounds made the owed steps; what it draws stays within the disc its box sweeps.
      centre = object.WorldPose().position;
      float reach = 0;
      for (Vec2 corner : {Vec2{box.x, box.y}, Vec2{box.x + box.w, box.y}, Vec2{box.x, box.y + box.h},
                          Vec2{box.x + box.w, box.y + box.h}})
        reach = std::max(reach, (corner - centre).Length());
      box = {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
    }
    entries_.push_back({{&object, false}, box, !Finite(box), turns, centre});
    if (entries_.back().loose) loose_.push_back(index);
    // Const for the walk; the watch only marks it.
    const_cast<SceneObject&>(object).WatchPose(index);
  }
  for (const auto& child : object.Children()) Add(*child, list);
}

void DrawIndex::Loosen(uint32_t index) {
  if (entries_[index].loose) return;
  entries_[index].loose = true;
  loose_.push_back(index);
}

void DrawIndex::File(uint32_t index) {
  const Rect& box = entries_[index].box;
  const int x0 = std::max(CellX(box.x), 0), x1 = std::min(CellX(box.x + box.w), columns_ - 1);
  const int y0 = std::max(CellY(box.y), 0), y1 = std::min(CellY(box.y + box.h), rows_ - 1);
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsAnEntry) {
    Loosen(index);
    return;
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(y) * columns_ + x].push_back(index);
}

void DrawIndex::Pick(uint32_t index) {
  Entry& e = entries_[index];
  if (e.picked == frame_) return;
  e.picked = frame_;
  picked_.push_back(index);
}

int DrawIndex::CellX(float x) const {
  return CellOf(x, origin_.x, cell_, columns_);
}

int DrawIndex::CellY(float y) const {
  return CellOf(y, origin_.y, cell_, rows_);
}

}  // namespace engine

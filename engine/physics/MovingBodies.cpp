#include "engine/physics/MovingBodies.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

// The still entries of one object, told when its pose is forgotten.
struct MovingBodies::Watch final : PoseWatcher {
  Watch(MovingBodies& b, SceneObject& o) : bodies(b), object(o) {}
  void PoseForgotten(SceneObject&) override {
    if (noticed) return;
    noticed = true;
    bodies.noticed_.push_back(this);
  }
  MovingBodies& bodies;
  Ref<SceneObject> object;
  std::vector<size_t> entries;  // still ones
  bool noticed = false;         // in noticed_
};

MovingBodies::MovingBodies() = default;

MovingBodies::~MovingBodies() {
  Clear();
}

void MovingBodies::Clear() {
  for (const auto& w : watches_)
    if (SceneObject* o = w->object.Get(); o && o->GetPoseWatcher() == w.get()) o->SetPoseWatcher(nullptr);
  watches_.clear();
  noticed_.clear();
  active_.clear();
  activated_.clear();
  waiting_.clear();
}

void MovingBodies::Reserve(size_t entries) {
  for (auto* list : {&active_, &activated_, &waiting_, &candidates_}) list->reserve(entries);
}

MovingBodies::Watch& MovingBodies::WatchOf(SceneObject& object) {
  // Only the physics world watches poses.
  if (auto* w = static_cast<Watch*>(object.GetPoseWatcher())) return *w;
  watches_.push_back(std::make_unique<Watch>(*this, object));
  noticed_.reserve(watches_.size());
  object.SetPoseWatcher(watches_.back().get());
  return *watches_.back();
}

void MovingBodies::Unwatch(SceneObject& object, size_t at) {
  auto* w = static_cast<Watch*>(object.GetPoseWatcher());
  if (!w) return;
  std::erase(w->entries, at);
  if (w->entries.empty()) object.SetPoseWatcher(nullptr);
}

void MovingBodies::Add(size_t at, bool still, SceneObject* object) {
  if (!still)
    active_.push_back(at);
  else if (object)
    WatchOf(*object).entries.push_back(at);
}

void MovingBodies::Activate(size_t at, SceneObject* object) {
  if (object) Unwatch(*object, at);
  activated_.push_back(at);
}

void MovingBodies::Remove(size_t at, bool still, SceneObject* object) {
  if (object && still) Unwatch(*object, at);
}

void MovingBodies::BeginRenumber() {
  active_.clear();
  activated_.clear();
  waiting_.clear();
  for (const auto& w : watches_) w->entries.clear();
}

void MovingBodies::EndRenumber() {
  // Watches left with no entry go, unless a notice of theirs is still to be read.
  std::erase_if(watches_, [](const std::unique_ptr<Watch>& w) {
    if (!w->entries.empty() || w->noticed) return false;
    if (SceneObject* o = w->object.Get(); o && o->GetPoseWatcher() == w.get()) o->SetPoseWatcher(nullptr);
    return true;
  });
}

const std::vector<size_t>& MovingBodies::Candidates() {
  if (!activated_.empty()) {
    active_.insert(active_.end(), activated_.begin(), activated_.end());
    activated_.clear();
    std::sort(active_.begin(), active_.end());
  }
  // Nothing but the moving entries: those are taken as they are, since an entry activated while
  // going through them joins them only at the next sync.
  if (noticed_.empty() && waiting_.empty()) return active_;
  candidates_.assign(active_.begin(), active_.end());
  for (Watch* w : noticed_) {
    w->noticed = false;
    candidates_.insert(candidates_.end(), w->entries.begin(), w->entries.end());
  }
  noticed_.clear();
  candidates_.insert(candidates_.end(), waiting_.begin(), waiting_.end());
  waiting_.clear();
  // In the order of the entries, as Box2D meets the bodies moved.
  std::sort(candidates_.begin(), candidates_.end());
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
  return candidates_;
}

}  // namespace engine

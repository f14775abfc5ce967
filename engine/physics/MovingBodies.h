// Which of the physics world's entries (by index) its sync before a step looks at: every entry whose
// body moves, and a still one (a static body) only once its object's pose has changed. Still entries
// are watched through their objects (PoseWatcher), so that passing over them costs nothing a step.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;

class MovingBodies {
 public:
  MovingBodies();
  ~MovingBodies();

  /// Forgets every entry and lets go of the objects watched.
  void Clear();
  /// Room for `entries` in each list, so that steps do not allocate.
  void Reserve(size_t entries);
  /// The entry at `at` (after every one added before): watched through `object` while `still`,
  /// looked at every step otherwise.
  void Add(size_t at, bool still, SceneObject* object);
  /// A still entry whose object's pose changed but that the sync could not look at yet: looked at
  /// again at the next one.
  void Wait(size_t at) { waiting_.push_back(at); }
  /// A still entry's body starts to move: looked at every step from the next sync on.
  void Activate(size_t at, SceneObject* object);
  /// Before the entry is emptied.
  void Remove(size_t at, bool still, SceneObject* object);
  /// Before the entries are numbered again: each is then added again in order, then EndRenumber.
  void BeginRenumber();
  void EndRenumber();
  /// The entries to look at in this sync, in order. Valid until the next call; activating an entry
  /// while going through them leaves them as they are.
  const std::vector<size_t>& Candidates();

 private:
  struct Watch;
  Watch& WatchOf(SceneObject& object);
  void Unwatch(SceneObject& object, size_t at);

  // Entries by index: those not still (in order), those no longer still since the last sync, the
  // still ones moved but not yet looked at, and the ones the sync looks at.
  std::vector<size_t> active_, activated_, waiting_, candidates_;
  std::vector<std::unique_ptr<Watch>> watches_;  // one an object with still entries
  std::vector<Watch*> noticed_;                  // their objects moved since the last sync
};

}  // namespace engine

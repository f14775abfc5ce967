// Base of every component. Override the hooks you need; the runtime calls them in this order:
// OnCreate (when the object is first active), OnEnable, OnFirstFrame (before the first tick),
// then per frame OnPhysicsTick (0..n), contact hooks, OnFrame, OnLateFrame; OnDisable and OnDestroy at
// the end. Hooks never run while Box2D is stepping, and never for an object that is pending destruction.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class SceneObject;
class Collider2D;
class DrawList;
struct Rect;
struct Collision2D;
struct TypeInfo;

/// The per-frame hooks, by which the runtime lists components: it walks, for each hook, only the
/// components whose type overrides it (bit 1 << hook of TypeInfo::tick_hooks).
enum TickHook { kTickPhysics, kTickFrame, kTickLateFrame, kTickHookCount };

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  /// The scene object that carries this component.
  SceneObject& Owner() const { return *owner_; }
  /// The registered type (name, fields, operations).
  const TypeInfo& Type() const { return *type_; }

  bool IsEnabled() const { return enabled_; }
  /// Enabling or disabling runs OnEnable / OnDisable when the object is active in the hierarchy.
  void SetEnabled(bool enabled);
  /// Enabled, created, on an object that is active in the hierarchy and not pending destruction.
  bool IsActiveAndEnabled() const;

  /// Runs `sequence` from the next frame on; it ends when this component is disabled or destroyed.
  void StartSequence(Sequence sequence);
  void StopAllSequences() { sequences_.clear(); }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsTick() {}
  virtual void OnLateFrame() {}
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  virtual void OnTriggerStay(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter(const Collision2D& /*collision*/) {}
  virtual void OnFocusChange(bool /*focused*/) {}
  virtual void OnQuit() {}
  virtual void OnDestroy() {}
  /// Rendering: add what this component draws this frame (only called when a renderer runs).
  virtual void OnDraw(DrawList& /*list*/) {}
  /// Rendering: the world box (x, y its lowest corner) that this frame's OnDraw items lie inside, from
  /// the component's state now, so that the renderer skips it when the box is off screen. False when
  /// the component cannot tell (it is always drawn), and for what it draws in screen space.
  virtual bool DrawBounds(const DrawList& /*list*/, Rect& /*world*/) const { return false; }

 private:
  friend class SceneObject;
  friend class World;
  friend class SceneBuilder;

  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;      // OnCreate has run
  bool enable_sent_ = false;  // OnEnable delivered and not yet balanced by OnDisable
  bool started_ = false;      // OnFirstFrame has run
  size_t runtime_index_ = 0;  // position in the runtime's list of every component
  static constexpr uint32_t kNotListed = UINT32_MAX;
  std::array<uint32_t, kTickHookCount> tick_slot_{kNotListed, kNotListed, kNotListed};  // in the hook lists
  uint32_t sequence_slot_ = kNotListed;  // in the runtime's list of components with sequences
  std::vector<Sequence> sequences_;
};

}  // namespace engine

// The seam between the world and the parts of the engine that take turns in its frame.
#pragma once

namespace engine {

/// A part of the engine that takes a turn in the frame (physics, input, UI dispatch, rendering, audio)
/// or serves the others (resources, services); the world owns it.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  /// Frame step 4: pointer events to the UI.
  virtual void DispatchUi() {}
  /// Frame step 7.
  virtual void Render() {}
  /// Before the objects of the old scene are destroyed.
  virtual void SceneUnloading() {}
  /// The application lost or regained focus; runs before the components hear of it.
  virtual void FocusChanged(bool focused) { (void)focused; }
};

}  // namespace engine

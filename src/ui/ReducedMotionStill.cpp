/*
 * Compares the reduced-motion setting with the one last applied each frame and walks the object
 * tree only when they differ, switching Animators off or on.
 */
#include "src/ui/ReducedMotionStill.h"

#include "engine/core/SceneObject.h"
#include "engine/fx/Animator.h"
#include "src/settings/SettingsStore.h"

namespace sparkroll {

void ReducedMotionStill::OnFrame() {
  const bool still = SettingsStore::Current().reduced_motion;
  // An empty optional equals neither true nor false, so the first frame always applies the
  // setting.
  if (applied_ == still) return;
  applied_ = still;
  Apply(Owner(), still);
}

void ReducedMotionStill::Apply(engine::SceneObject& object, bool still) {
  for (const auto& component : object.Components())
    if (auto* animator = dynamic_cast<engine::Animator*>(component.get())) animator->SetEnabled(!still);
  for (const auto& child : object.Children()) Apply(*child, still);
}

}  // namespace sparkroll

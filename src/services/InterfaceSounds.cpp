/*
 * Routes the UI's cues to one-shot sounds through a sink that looks up the shared instance at each
 * cue instead of holding a pointer to it.
 */
#include "src/services/InterfaceSounds.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace sparkroll {
namespace {

engine::UiSystem* Ui() {
  return engine::World::HasCurrent() ? engine::World::Current().GetSystem<engine::UiSystem>() : nullptr;
}

}  // namespace

void InterfaceSounds::OnCreate() {
  if (instance) return;
  instance = this;
  source_ = Owner().GetComponent<engine::AudioSource>();
  if (engine::UiSystem* ui = Ui())
    ui->SetCueSink([](engine::UiCue cue) {
      if (instance) instance->Play(cue);
    });
}

void InterfaceSounds::OnDestroy() {
  // A later copy never took the sink, so its destruction must not clear the one in use.
  if (instance.Get() != this) return;
  instance = nullptr;
  if (engine::UiSystem* ui = Ui()) ui->SetCueSink(nullptr);
}

void InterfaceSounds::Play(engine::UiCue cue) {
  if (source_) source_->PlayOneShot(cue == engine::UiCue::kClick ? click : tick);
}

}  // namespace sparkroll

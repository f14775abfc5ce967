/*
 * Keeps the drawn size and visibility of a few child pictures in step with the player's settings.
 * OnCreate must run first, since it fills pictures_; after that Refresh reads the settings and the
 * last input device each frame, and touches the objects only when scale_ or shown_ changes.
 */
#include "src/settings/OnScreenButtons.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"
#include "src/settings/SettingsStore.h"

namespace sparkroll {
namespace {

void EnableGraphics(engine::SceneObject& object, bool enabled) {
  for (const auto& c : object.Components())
    if (auto* graphic = dynamic_cast<engine::UiGraphic*>(c.get())) graphic->SetEnabled(enabled);
  for (const auto& child : object.Children()) EnableGraphics(*child, enabled);
}

}  // namespace

void OnScreenButtons::OnCreate() {
  for (const std::string& path : buttons) {
    engine::SceneObject* object = Owner().FindChild(path);
    // A path that finds nothing is skipped.
    if (!object) continue;
    Picture p{object, object->GetComponent<engine::RectTransform>(), {}, {}};
    if (p.rect) p.offset_min = p.rect->offset_min, p.offset_max = p.rect->offset_max;
    pictures_.push_back(p);
  }
}

void OnScreenButtons::OnEnable() {
  Refresh();
}

void OnScreenButtons::OnFrame() {
  Refresh();
}

void OnScreenButtons::Refresh() {
  const GameSettings& settings = SettingsStore::Current();
  const float scale = ButtonScale(settings.button_size);
  if (scale != scale_) {
    scale_ = scale;
    // Scaled from the authored offsets, not the present ones, so repeated size changes never
    // compound: an authored 100 at scale 1.5 becomes 150, and at scale 1 it is 100 again.
    for (const Picture& p : pictures_)
      if (p.rect) p.rect->offset_min = p.offset_min * scale, p.rect->offset_max = p.offset_max * scale;
  }
  const engine::Input& input = engine::Runtime::Current().GetInput();
  SetShown(!(settings.hide_buttons_with_keys && input.LastDevice() == engine::InputDevice::kKeysOrPad));
}

void OnScreenButtons::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  for (const Picture& p : pictures_)
    if (p.object) EnableGraphics(*p.object, shown);
}

}  // namespace sparkroll

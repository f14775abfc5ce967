/*
 * Sets values and visibility on scene-authored children found by name. When the child a function
 * looks up first is missing, it does nothing, so a scene may leave that part out.
 */
#include "src/ui/RecordsDisplay.h"

#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "src/ui/ChildParts.h"
#include "src/ui/InLevelDisplay.h"

namespace sparkroll {

void ShowLevelRecord(engine::SceneObject& item, const LevelRecord* record) {
  engine::SceneObject* line = item.FindChild("record");
  if (!line) return;
  line->SetActive(record != nullptr);
  if (!record) return;
  SetChildText(*line, "time", InLevelDisplay::TimerText(record->best_time));
  SetChildText(*line, "sparks", std::to_string(record->most_sparks));
}

// An empty std::function tests as false, which hides the button and adds no listener. The button
// sits under "record", so it is visible only while that line is active as well.
void OfferWatch(engine::SceneObject& item, std::function<void()> watch) {
  engine::SceneObject* button_object = item.FindChild("record/watch");
  if (!button_object) return;
  button_object->SetActive(static_cast<bool>(watch));
  if (!watch) return;
  if (auto* button = button_object->GetComponent<engine::Button>()) button->AddListener(std::move(watch));
}

void ShowNewBest(engine::SceneObject* finish_menu, RecordImprovement improved) {
  engine::SceneObject* banner = finish_menu ? finish_menu->FindChild("new_best") : nullptr;
  if (!banner) return;
  banner->SetActive(improved.Any());
  // At most one line shows: time and sparks improved together light "both" alone, not all three.
  SetChildActive(*banner, "time", improved.time && !improved.sparks);
  SetChildActive(*banner, "sparks", improved.sparks && !improved.time);
  SetChildActive(*banner, "both", improved.time && improved.sparks);
}

}  // namespace sparkroll

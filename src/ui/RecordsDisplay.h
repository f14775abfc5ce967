// The level records on screen: the small line under each button of the level menu and the "new best"
// banner of the finish menu. The texts and the look are the scene's; only the values, and which parts
// show, are set here.
#pragma once

#include <functional>

#include "src/data/LevelRecords.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

/// Fills the "record" child of a level button ("record/time", "record/sparks") and shows it, or hides
/// it when the level has no record; at each filling of the level menu.
void ShowLevelRecord(engine::SceneObject& item, const LevelRecord* record);
/// Shows the record line's "watch" button of a level button with `watch` as its action, or hides it
/// when `watch` is empty (the level has no best run this build can replay).
void OfferWatch(engine::SceneObject& item, std::function<void()> watch);
/// Shows the finish menu's "new_best" banner with the one of its lines "time", "sparks" or "both" that
/// says what improved, or hides it when nothing did. Does nothing without a finish menu.
void ShowNewBest(engine::SceneObject* finish_menu, RecordImprovement improved);

}  // namespace sparkroll

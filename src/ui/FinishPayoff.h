// What the finish menu shows beyond its buttons when the level flow opens it: the panel dressed for the
// reason (heading, continue label, stars one by one), the "new best" banner, and on unscaled time a
// burst where the ball was, with a short shake of the level camera ("CM vcam1") after a death (none
// when the player asked for reduced motion). The level flow opens the menu and stops time; these only
// dress it.
#pragma once

#include "src/data/LevelRecords.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

/// Seconds and world units of the screen shake at a death.
inline constexpr float kDeathShakeSeconds = 0.25f;
inline constexpr float kDeathShakeAmplitude = 0.18f;

/// The pause: the panel reads "PAUSED", resume leads, no banner.
void PresentPause(engine::SceneObject* finish_menu, bool can_continue);
/// A death of `ball` (absent: no burst, no shake).
void PresentDeath(engine::SceneObject* finish_menu, bool can_continue, const engine::SceneObject* ball);
/// A win with `stars` and what the records gained, `ball` at the exit (absent: no burst); `closing`
/// after the catalog's last level opens the closing card over the menu.
void PresentWin(engine::SceneObject* finish_menu, bool can_continue, int stars, RecordImprovement improved,
                const engine::SceneObject* ball, bool closing);

}  // namespace sparkroll

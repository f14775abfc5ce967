/*
 * Prepares the trigger at the first frame, then turns the ball's first entry into one analytics
 * event built from that prepared label and manager handle.
 */
#include "src/elements/AnalEvent.h"

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "src/elements/Ball.h"
#include "src/game/GameManager.h"

namespace sparkroll {

void AnalEvent::OnFirstFrame() {
  is_triggered = false;
  // The manager's own handle, not a search of the scene by name: a level has many of these.
  game_manager = GameManager::instance.Get();
  if (!label.empty()) return;
  engine::Log::Warning("Not set label for custom analytics event");
  engine::Log::Warning(Owner().Path());
  const engine::Vec3 at = Owner().Position();
  // Only x and y go in, so unlabelled areas that differ just in depth share a label.
  label = engine::SceneManager::ActiveSceneName() + " (#" +
          std::to_string(engine::SceneManager::ActiveSceneBuildIndex()) + ") " +
          engine::FixedFloatText(at.x) + "x" + engine::FixedFloatText(at.y);
}

void AnalEvent::OnTriggerEnter(engine::Collider2D& other) {
  if (!IsBall(other) || is_triggered) return;
  // Set before the service lookup: an entry made while no analytics service is found still uses up
  // the single report.
  is_triggered = true;
  // Without a manager the event still goes out, with a time of 0.
  const float time_elapsed = game_manager ? game_manager->level_time : 0.0f;
  if (auto* analytics = engine::FindService<engine::EngineAnalytics>())
    analytics->CustomEvent("secret_found", {{"secret_name", label}, {"time_elapsed", time_elapsed}});
}

}  // namespace sparkroll

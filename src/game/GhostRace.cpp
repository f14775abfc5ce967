/*
 * Loads a level's best run once, in Start, and hands it to a new ghost object's component, which
 * both moves the ghost and times the splits from it. OnFrame and Split read that run without a
 * null test, so they work only on a component made by Start. Both measure by the attempt's time:
 * OnFrame reads it from GameManager, Split gets it from its caller.
 */
#include "src/game/GhostRace.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "src/game/GameManager.h"
#include "src/game/RunKeeper.h"
#include "src/settings/SettingsStore.h"
#include "src/ui/InLevelDisplay.h"

namespace sparkroll {
namespace {

constexpr engine::Color kAhead{0.45f, 1, 0.55f, 1};
constexpr engine::Color kBehind{1, 0.5f, 0.45f, 1};

}  // namespace

GhostRace* GhostRace::Start(const std::string& level) {
  if (!SettingsStore::Current().ghost || !RunKeeper::HasBestRun(level)) return nullptr;
  auto run = RunKeeper::LoadBestRun(level);
  if (!run) {
    engine::Log::Info("no ghost: " + run.error());
    return nullptr;
  }
  engine::SceneObject& ghost = engine::CreateObject("ghost");
  auto& sprite = ghost.AddComponent<engine::SpriteRenderer>();
  sprite.sprite.path = "sprites/player/ball";
  sprite.size = {1.4f, 1.4f};
  sprite.color = {1, 1, 1, kGhostAlpha};
  sprite.sorting_order = 9;  // under the ball
  auto& race = ghost.AddComponent<GhostRace>();
  race.best_ = std::make_shared<const RecordedRun>(std::move(*run));
  // Puts the ghost on the path before its first OnFrame; front() needs a path that is not empty.
  if (!race.best_->path.empty())
    ghost.SetPosition({race.best_->path.front().at.x, race.best_->path.front().at.y, 0});
  return &race;
}

// The sign is written here, so the formatter gets only the magnitude: -1.5 gives "-" and the text
// of 1.5. An exact tie reads "+".
std::string GhostRace::SplitText(float difference) {
  return (difference < 0 ? "-" : "+") + InLevelDisplay::TimerText(std::fabs(difference));
}

// A checkpoint beyond the best run's splits, or a scene without the label, changes nothing. With a
// best split of 12.5, reaching it at 11 gives -1.5, in kAhead.
void GhostRace::Split(size_t index, float attempt_time) {
  if (index >= best_->splits.size()) return;
  engine::SceneObject* label = engine::Find("timer/split");
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!text) return;
  const float difference = attempt_time - best_->splits[index];
  text->text = SplitText(difference);
  text->color = difference < 0 ? kAhead : kBehind;
}

void GhostRace::OnFrame() {
  if (!GameManager::instance) return;
  const engine::Vec2 at = PathPosition(best_->path, GameManager::instance->attempt_time);
  Owner().SetPosition({at.x, at.y, 0});
}

}  // namespace sparkroll

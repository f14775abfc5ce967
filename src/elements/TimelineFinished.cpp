/*
 * Connects to the cutscene's stop signal while enabled and answers it by asking the game manager
 * for the first level, with one stored handle pairing each disconnect with its connect.
 */
#include "src/elements/TimelineFinished.h"

#include "engine/core/SceneObject.h"
#include "src/data/DataManager.h"
#include "src/game/GameManager.h"

namespace sparkroll {

void TimelineFinished::OnEnable() {
  director = Owner().GetComponent<engine::Timeline>();
  if (director) stopped_handle_ = director->Stopped().Connect([this](engine::Timeline& t) { OnStopped(t); });
}

void TimelineFinished::OnDisable() {
  if (director && stopped_handle_) director->Stopped().Disconnect(stopped_handle_);
  // Zero stands for no connection, so a repeated disable disconnects nothing.
  stopped_handle_ = 0;
}

void TimelineFinished::OnStopped(engine::Timeline& /*stopped*/) {
  if (GameManager::instance) GameManager::instance->LoadLevel(DataManager::firstLevelCode);
}

}  // namespace sparkroll

/*
 * Gives the engine's registry the game-flow components by name: each Add ties a class to a string,
 * and the Field and Operation calls chained on it tie further strings to member pointers of that
 * class. Loader, GameManager and Autopilot expose members this way, while RestartKey and GhostRace
 * are added by name alone. Nothing is created or run here and no state is kept, so the work lies
 * in keeping the strings and the member pointers in step.
 */
#include "src/game/Register.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/game/Autopilot.h"
#include "src/game/GameFieldCodecs.h"
#include "src/game/GameManager.h"
#include "src/game/GhostRace.h"
#include "src/game/Loader.h"
#include "src/game/RestartKey.h"

namespace sparkroll {

// The strings are separate from the C++ names. Renaming a member in its class makes the pointer
// here fail to compile, but the string beside it stays as it was, so anything that looks the
// member up by name goes on working only while that string is left alone.
void RegisterGameFlow(engine::Registry& registry) {
  registry.Add<Loader>("Loader")
      .Field("gameManager", &Loader::gameManager)
      .Field("adsManager", &Loader::adsManager)
      .Field("soundManager", &Loader::soundManager)
      .Field("musicPlayer", &Loader::musicPlayer)
      .Field("dataManager", &Loader::dataManager)
      .Field("uICache", &Loader::uICache)
      .Field("notificationManager", &Loader::notificationManager)
      .Field("player", &Loader::player)
      .Field("spark", &Loader::spark);

  using GM = GameManager;
  // LoadLevel goes in twice under one name, once for std::string and once for int32_t. The casts
  // choose the overload, since a bare &GM::LoadLevel names both and does not say which is meant.
  // When either signature changes its cast has to change too, or the build stops here; another
  // operation that gains an overload needs the same treatment. Taking a member's address also
  // needs access to it, so a member listed here cannot become private unless GameManager grants
  // this function access.
  registry.Add<GM>("GameManager")
      .Field("ui", &GM::ui)
      .Field("player", &GM::player)
      .Field("upvote_btn", &GM::upvote_btn)
      .Field("discordapp_btn", &GM::discordapp_btn)
      .Field("telegram_btn", &GM::telegram_btn)
      .Field("youtube_btn", &GM::youtube_btn)
      .Field("twitter_btn", &GM::twitter_btn)
      .Field("play_btn", &GM::play_btn)
      .Field("play_levels_btn", &GM::play_levels_btn)
      .Field("replay_btn", &GM::replay_btn)
      .Field("menu_btn", &GM::menu_btn)
      .Field("back_btn", &GM::back_btn)
      .Field("pause_btn", &GM::pause_btn)
      .Field("next_btn", &GM::next_btn)
      .Field("quit_btn", &GM::quit_btn)
      .Field("controls", &GM::controls)
      .Field("control_left", &GM::control_left)
      .Field("control_right", &GM::control_right)
      .Field("control_left_btn", &GM::control_left_btn)
      .Field("control_right_btn", &GM::control_right_btn)
      .Field("timer", &GM::timer)
      .Field("current_level", &GM::current_level)
      .Field("current_level_id", &GM::current_level_id)
      .Field("current_level_code", &GM::current_level_code)
      .Field("current_level_name", &GM::current_level_name)
      .Field("level_time", &GM::level_time)
      .Field("attempt_time", &GM::attempt_time)
      .Field("sparksLevel", &GM::sparksLevel)
      .Field("totalSparksOnLevel", &GM::totalSparksOnLevel)
      .Field("level_item", &GM::level_item)
      .Field("m_main", &GM::m_main)
      .Field("m_worlds", &GM::m_worlds)
      .Field("m_levels", &GM::m_levels)
      .Field("checkPoint", &GM::checkPoint)
      .Field("cp_jumps_left", &GM::cp_jumps_left)
      .Field("cp_jumps_max", &GM::cp_jumps_max)
      .Field("gosToRemove", &GM::gosToRemove)
      // Public operations.
      .Operation("AddLevelSparks", &GM::AddLevelSparks)
      .Operation("SetCheckPoint", &GM::SetCheckPoint)
      .Operation("LoadLevelCheckPointUsingSparks", &GM::LoadLevelCheckPointUsingSparks)
      .Operation("AdsApproved", &GM::AdsApproved)
      .Operation("AdsNotApproved", &GM::AdsNotApproved)
      .Operation("Pause", &GM::Pause)
      .Operation("Restart", &GM::Restart)
      .Operation("LoadLevel", static_cast<void (GM::*)(std::string)>(&GM::LoadLevel))
      .Operation("LoadLevel", static_cast<void (GM::*)(int32_t)>(&GM::LoadLevel))
      .Operation("UpdateTimerSparksText", &GM::UpdateTimerSparksText)
      .Operation("SparksUIUpdateHard", &GM::SparksUIUpdateHard)
      .Operation("SparksUIUpdate", &GM::SparksUIUpdate)
      .Operation("SetActiveNextLevelButton", &GM::SetActiveNextLevelButton)
      .Operation("showLevelsMenu", &GM::showLevelsMenu)
      .Operation("FillWorldsMenu", &GM::FillWorldsMenu)
      .Operation("FillLevelsMenu", &GM::FillLevelsMenu)
      // Private operations: the "PlayerDie" and "Win" messages, and the steps scenes may bind.
      .Operation("PlayerDie", &GM::PlayerDie)
      .Operation("LoadLastCheckPoint", &GM::LoadLastCheckPoint)
      .Operation("Win", &GM::Win)
      .Operation("UnPause", &GM::UnPause)
      .Operation("Replay", &GM::Replay)
      .Operation("InitGame", &GM::InitGame)
      .Operation("InitScene", &GM::InitScene)
      .Operation("CheckStartScene", &GM::CheckStartScene)
      .Operation("SpawnPlayer", &GM::SpawnPlayer)
      .Operation("FindAllObjects", &GM::FindAllObjects)
      .Operation("LevelRoomPreparing", &GM::LevelRoomPreparing)
      .Operation("UpdateCheckPointButton", &GM::UpdateCheckPointButton)
      .Operation("RemoveObjectsAfterCheckPointLoad", &GM::RemoveObjectsAfterCheckPointLoad)
      .Operation("ResetCheckPointData", &GM::ResetCheckPointData)
      .Operation("OnNewLevelResets", &GM::OnNewLevelResets);

  // Neither this class nor the next exposes a field or an operation. A setting added to either one
  // stays unknown to the registry until a Field call is chained here.
  registry.Add<RestartKey>("RestartKey");
  registry.Add<GhostRace>("GhostRace");

  // The four fields and two operations are what the registry learns of Autopilot; a further member
  // has to be chained here as well.
  registry.Add<Autopilot>("Autopilot")
      .Field("always_on", &Autopilot::always_on)
      .Field("arrive_distance", &Autopilot::arrive_distance)
      .Field("cruise_speed", &Autopilot::cruise_speed)
      .Field("stuck_seconds", &Autopilot::stuck_seconds)
      .Operation("DieAtNextKillZone", &Autopilot::DieAtNextKillZone)
      .Operation("DieOnceAfterCheckpoint", &Autopilot::DieOnceAfterCheckpoint);
}

}  // namespace sparkroll

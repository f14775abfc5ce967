// The level flow and the state of the level being played, on a persistent manager object.
//
// Start-up: the first GameManager loads the save, reports the login and subscribes to the
// scene-loaded notification; every scene load then runs InitScene, which routes the start scene on,
// places the ball, finds the UI by name, binds the buttons and touch areas, and resets or keeps the
// level state. While a level runs the manager keeps the timer, the sparks collected, the last
// checkpoint and the sparks and jump-capacity pickups taken; death ("PlayerDie"), winning ("Win"), pausing
// and the continue from a checkpoint are its operations.
//
// The world and level menus (LevelMenus) and the in-level display (InLevelDisplay) are built in
// src/ui; the operations named after them stay here as thin calls, where scenes, bindings and tree
// dumps reach them.
//
// References to objects of an unloaded scene are left in place and count as absent (engine Refs test
// false once their object is gone), so every use tests for presence first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "src/data/DataLevel.h"
#include "src/game/RunKeeper.h"

namespace engine {
class Button;
class PushService;
class Registry;
class SceneObject;
class Text;
struct PushTokenEvent;
struct SceneInfo;
}  // namespace engine

namespace sparkroll {

class MenuController;
class PlayerMovement;

/// A level scene is one whose name begins with "Level_" (case-sensitive); its name is the level's code.
bool IsLevelScene(std::string_view scene_name);

class GameManager : public engine::Component {
 public:
  /// Sparks taken from the saved total by a paid continue (and by an advert not watched to the end).
  static constexpr int32_t kContinuePrice = 2;
  /// Sparks added to the saved total for an advert watched to the end.
  static constexpr int32_t kVideoReward = 10;
  /// How far above the checkpoint the ball is placed on a continue.
  static constexpr float kSpawnLift = 3;
  /// Two positions closer than this (squared distance) are the same; also the test for a checkpoint.
  static constexpr float kSamePositionSqr = 1e-10f;

  /// The one live manager; absent until the first one is created.
  static inline engine::Ref<GameManager> instance;

  engine::Ref<engine::SceneObject> ui;
  engine::Ref<engine::SceneObject> player;
  engine::Ref<engine::Button> upvote_btn;
  engine::Ref<engine::Button> discordapp_btn;
  engine::Ref<engine::Button> telegram_btn;
  engine::Ref<engine::Button> youtube_btn;
  engine::Ref<engine::Button> twitter_btn;
  engine::Ref<engine::Button> play_btn;
  engine::Ref<engine::Button> play_levels_btn;
  engine::Ref<engine::Button> replay_btn;
  engine::Ref<engine::Button> menu_btn;
  engine::Ref<engine::Button> back_btn;
  engine::Ref<engine::Button> pause_btn;
  engine::Ref<engine::Button> next_btn;
  engine::Ref<engine::Button> quit_btn;
  engine::Ref<engine::SceneObject> controls;
  engine::Ref<engine::SceneObject> control_left;
  engine::Ref<engine::SceneObject> control_right;
  engine::Ref<engine::SceneObject> control_left_btn;
  engine::Ref<engine::SceneObject> control_right_btn;
  engine::Ref<engine::Text> timer;
  /// Carried from the template only; nothing reads or writes it.
  std::optional<DataLevel> current_level;
  /// Level index reported with the engine analytics level events; only the template sets it.
  int32_t current_level_id = 0;
  /// Code of the level last started through LoadLevel (also its scene's name); absent before the first.
  std::optional<std::string> current_level_code;
  /// Catalog name (number within its world) of that level; absent when the code is not in the catalog.
  std::optional<std::string> current_level_name;
  /// Seconds played in the current level scene; restarts at every scene load.
  float level_time = 0;
  /// Seconds of the current attempt, from the level's start across continues: the time a record
  /// keeps, so that a continue never makes a finish look faster. Reset with `sparksLevel`.
  float attempt_time = 0;
  /// Sparks collected in the current level attempt; kept across a continue.
  int32_t sparksLevel = 0;
  /// Sparks the level scene held when it was prepared.
  int32_t totalSparksOnLevel = 0;
  engine::Ref<engine::SceneObject> level_item;
  engine::Ref<engine::SceneObject> m_main;
  engine::Ref<engine::SceneObject> m_worlds;
  engine::Ref<engine::SceneObject> m_levels;
  // Checkpoint data: always reset together (ResetCheckPointData).
  /// Position of the last checkpoint reached in this level; the zero vector means none.
  engine::Vec3 checkPoint;
  /// The ball's jumps left captured for a continue; 0 means none.
  int32_t cp_jumps_left = 0;
  /// The ball's jump capacity captured for a continue; 0 means none.
  int32_t cp_jumps_max = 0;
  /// Positions of the sparks and jump-capacity pickups collected in this level; hidden again after a
  /// reload, so that nothing is collected twice.
  std::vector<engine::Vec3> gosToRemove;

  /// Single-instance rule, then the start-up work (save, login, scene-loaded subscription).
  void OnCreate() override;
  /// Seeds the shared random generator from the local date and time; subscribes to push tokens.
  void OnFirstFrame() override;
  /// The level timer: runs while the ball of a level scene exists and is not paused.
  void OnFrame() override;
  /// Drops the scene-loaded and push-token subscriptions, so nothing reaches a destroyed manager.
  void OnDestroy() override;

  /// A spark was collected: adds to the level count and relights the sparks bar. Saves nothing.
  void AddLevelSparks(int32_t sparks);
  /// A checkpoint was reached: its position becomes the restart point (the last one touched wins).
  void SetCheckPoint(engine::SceneObject* check_point);
  /// Continue paid with sparks (when the total allows), reloading the current level at the checkpoint.
  void LoadLevelCheckPointUsingSparks();
  /// A push token: kept in the live save record only; the file holds it after the next save. Main
  /// thread (the push service queues its events for the frame).
  void OnTokenReceived(engine::PushService& sender, const engine::PushTokenEvent& token);
  /// The ads manager's report of an advert watched to the end.
  void AdsApproved(std::string placementId);
  /// The reward of an advert watched to the end, without the continue: added to the saved total in
  /// memory (written with the next save). Only the continue's placement pays.
  void RewardVideo(const std::string& placementId);
  /// The ads manager's report of an advert not watched (skipped, failed, not ready, no service): for the
  /// continue's placement, the continue paid with sparks.
  void AdsNotApproved(std::string placementId);

  /// A checkpoint of this level was reached: a continue starts there.
  bool IsCheckPointSet() const;
  /// Stars for the current attempt (1 to 3) by the share of the level's sparks collected.
  int32_t GetCirrentLevelStars() const;
  /// Opens the finish menu with the back button and stops time; does nothing outside a level scene
  /// or over the finish menu of a death or a win.
  void Pause();
  /// Starts a level (or the cutscene, or the menu) by code; a new code resets the level state first.
  void LoadLevel(std::string levelCode);
  /// The level has a best run that this build replays the same.
  bool CanWatchBestRun(const std::string& levelCode) const;
  /// Plays the level's best run back from the level's start, as it was played.
  void WatchBestRun(const std::string& levelCode);
  /// LoadLevel of the numeric scene name "Level_<level>".
  void LoadLevel(int32_t level);
  /// The restart key: a fresh attempt of the current level from its start, as the replay button
  /// gives. Does nothing outside a level scene or once the level is won.
  void Restart();
  /// "Level_" followed by `level` in decimal.
  static std::string GetSceneNameByLevelId(int32_t level);

  /// The one timer text format: [minutes ":"] seconds with three decimals, seconds rounded half to even.
  static std::string GetTimerStringByFloatTime(float time);
  /// Shows the finish menu's summary label and fills it (level, spark total, level sparks, time).
  void UpdateTimerSparksText(bool clear);
  /// Counts the scene's sparks into `totalSparksOnLevel` and rebuilds the sparks bar; at level preparation.
  void SparksUIUpdateHard();
  /// Lights one icon of the sparks bar per spark collected.
  void SparksUIUpdate();
  /// Offers the level after the last won one on the next button, or the invitation text.
  void SetActiveNextLevelButton(bool is_active);

  /// Hides the main and world panels, shows the level panel and fills it for world `worldId`.
  void showLevelsMenu(int32_t worldId);
  /// Rebuilds the world list from the catalog and the finished levels; after the panel is shown.
  void FillWorldsMenu();
  /// Rebuilds the level list of world `worldId` (the first world when the id is unknown), led by a
  /// back item that reloads the menu; after the panel is shown.
  void FillLevelsMenu(int32_t worldId);

 private:
  friend void RegisterGameFlow(engine::Registry& registry);

  void InitGame();
  void OnSceneLoaded(const engine::SceneInfo& scene);
  void InitScene();
  void CheckStartScene();
  void SpawnPlayer();
  void FindAllObjects();
  void LevelRoomPreparing();
  /// A level scene opened by its name while no level code was ever set is played under that name.
  void AdoptActiveSceneAsLevel();
  void BindLevelControls();
  void BindMenuButtons();
  void BindLinkButtons();
  void ReportLevelStart();

  void UpdateCheckPointButton();
  void PlayerDie();
  /// Captures the ball's jump counts, then asks for the rewarded video; nothing in the game calls it.
  void LoadLastCheckPoint();
  void RemoveObjectsAfterCheckPointLoad();
  void ResetCheckPointData();
  void OnNewLevelResets();

  void Win();
  void UnPause();
  void Replay();

  /// Starts the continue of this death: true the first time, false while a continue already waits
  /// for its reload, so a burst of taps or a second advert result cannot charge or reward twice.
  bool BeginContinue();
  /// The ball's controller, when the ball of the current scene is alive.
  PlayerMovement* Ball() const;
  /// Every continue carries the ball's jump counts over: the capacity pickups it took stay hidden after
  /// the reload, so without them a level needing a double jump could not be finished.
  void CaptureBallJumps();
  /// The MenuController on this manager's own object.
  MenuController* Menu() const;

  /// --watch: follows the level's scene and map files, reloading the level when they change.
  void WatchLevelFiles();
  /// The level's files changed: reloads it in place as a continue does (sparks counted, checkpoint kept),
  /// keeping the camera where it was, and prints the map report; an edit that does not import keeps the
  /// running level and says why.
  void ReloadEditedLevel();

  bool won_ = false;                          // Win ran since the scene was prepared
  bool dead_ = false;                         // PlayerDie ran since the scene was prepared
  RunKeeper runs_;                            // the attempt's run: recorded, raced, kept
  mutable engine::Ref<PlayerMovement> ball_;  // Ball()'s answer for the current `player`, found once
  engine::Signal<const engine::SceneInfo&>::Handle scene_loaded_handle_ = 0;
  bool continuing_ = false;  // a continue has asked for the reload; cleared by the next preparation
  engine::PushService* push_ = nullptr;  // subscribed to for tokens; absent without the service
  engine::Signal<engine::PushService&, const engine::PushTokenEvent&>::Handle token_handle_ = 0;
};

}  // namespace sparkroll

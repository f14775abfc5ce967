/*
 * Drives a level from scene load to win, death or continue, and holds the state that must outlive
 * a reload: checkpoint, jump counts, sparks and the current level code. Each scene load runs
 * InitScene, which spawns the ball, looks up the scene's objects, binds the buttons and restarts
 * time. Win, PlayerDie and Pause stop time with a zero scale and show the finish menu. From there
 * Replay clears the kept state, while a continue reloads the same level and keeps it; LoadLevel
 * tells the two apart by comparing level codes.
 */
#include "src/game/GameManager.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/fx/FollowCamera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/PushService.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "src/common/SingleInstance.h"
#include "src/data/DataManager.h"
#include "src/data/LevelRecords.h"
#include "src/data/SaveCodec.h"
#include "src/data/SaveSystem.h"
#include "src/game/LevelWatch.h"
#include "src/game/Loader.h"
#include "src/game/RunPlayback.h"
#include "src/player/PlayerMovement.h"
#include "src/services/AdsManager.h"
#include "src/services/SoundManager.h"
#include "src/ui/AdmLog.h"
#include "src/ui/FinishPayoff.h"
#include "src/ui/InLevelDisplay.h"
#include "src/ui/LevelMenus.h"
#include "src/ui/MenuController.h"
#include "src/ui/UICache.h"

namespace sparkroll {
namespace {

using engine::MobileAnalytics;

// Ray that finds a collected capacity pickup again: from below its stored position, straight up.
constexpr float kPickupRayStartBelow = 2;
// For a pickup stored at y = 5 the ray runs from y = 3 to y = 6, so it crosses the stored position
// and ends 1 unit above it.
constexpr float kPickupRayLength = 3;

// Null both when nothing has this path and when the object found carries no Button.
engine::Button* ButtonAt(std::string_view path) {
  engine::SceneObject* object = engine::Find(path);
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

/// Sets `field` only when the lookup finds a button; a failed lookup leaves the earlier value.
void KeepButton(engine::Ref<engine::Button>& field, std::string_view path) {
  if (engine::Button* button = ButtonAt(path)) field = button;
}

// An empty reference is skipped, so callers can pass objects that the current scene may not have.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

const std::string& ActiveScene() {
  return engine::SceneManager::ActiveSceneName();
}

}  // namespace

// Only the prefix counts: "Level_7" passes, "Menu" and "_Cutscene" do not. Timers, death, win and
// pause all depend on this test.
bool IsLevelScene(std::string_view scene_name) {
  return scene_name.starts_with("Level_");
}

// --- Start-up ---------------------------------------------------------------------------------------

void GameManager::OnCreate() {
  // When the claim fails nothing below runs, so a duplicate neither listens for scene loads nor
  // loads the save again.
  if (!ClaimSingleInstance(instance, *this)) return;
  scene_loaded_handle_ = engine::SceneManager::SceneLoaded().Connect(
      [this](const engine::SceneInfo& scene) { OnSceneLoaded(scene); });
  InitGame();
  AdmLog::Add("GAME LOADED");
}

void GameManager::OnDestroy() {
  // A handle of 0 means this object never connected, as with a refused duplicate; the second test
  // covers destruction when no runtime is current.
  if (scene_loaded_handle_ != 0 && engine::Runtime::HasCurrent())
    engine::SceneManager::SceneLoaded().Disconnect(scene_loaded_handle_);
  // Objects go before the runtime's services, so the service is still there.
  if (push_) push_->TokenReceived().Disconnect(token_handle_);
  push_ = nullptr;
}

void GameManager::InitGame() {
  SaveSystem::SetDataDirectory(engine::App::PersistentDataPath());
  SaveSystem::Init();
  SaveSystem::LoadData();
  LevelRecords::Load(engine::App::PersistentDataPath());
  if (auto* analytics = engine::FindService<MobileAnalytics>())
    analytics->LogEvent(MobileAnalytics::kEventLogin,
                        {{MobileAnalytics::kParameterMethod, std::string("noauth")}});
}

void GameManager::OnFirstFrame() {
  // The tick count is cut to its low 32 bits through the unsigned type and then taken as the
  // signed seed, so the seed depends on the start time.
  engine::Random::InitState(static_cast<int32_t>(static_cast<uint32_t>(engine::Clock::LocalTicks())));
  push_ = engine::FindService<engine::PushService>();
  if (push_) {
    token_handle_ = push_->TokenReceived().Connect(
        [this](engine::PushService& sender, const engine::PushTokenEvent& token) {
          OnTokenReceived(sender, token);
        });
  }
}

void GameManager::OnTokenReceived(engine::PushService&, const engine::PushTokenEvent& token) {
  // A token that is too long is dropped whole, not shortened, so the save holds either the earlier
  // token or a complete new one. Exactly kMaxTokenBytes still passes.
  if (token.token.size() > kMaxTokenBytes) {
    engine::Log::Warning("Push token of " + std::to_string(token.token.size()) +
                         " bytes refused: no real token " + "is longer than " +
                         std::to_string(kMaxTokenBytes) + "; the one kept before stays");
    return;
  }
  // This changes the save data in memory only; the next SaveData, such as the one in Win, includes
  // it.
  SaveSystem::dataSave.tokenFirebase = token.token;
}

// --- Scene preparation ------------------------------------------------------------------------------

void GameManager::OnSceneLoaded(const engine::SceneInfo&) {
  InitScene();
}

// The steps build on each other: UICache is initialised before FindAllObjects uses its finish
// menu, the ball is spawned before the race starts, and FindAllObjects supplies the buttons that
// LevelRoomPreparing binds.
void GameManager::InitScene() {
  // A continued attempt is no best run, nor is one played back; every other level load starts a run.
  runs_.Begin(ActiveScene(), IsLevelScene(ActiveScene()), continuing_);
  // The flag is used up by this load; clearing it lets BeginContinue accept the next continue.
  continuing_ = false;
  // Starts again with each scene, while attempt_time is left alone here: it runs on over a
  // continue and is zeroed in OnNewLevelResets.
  level_time = 0;
  won_ = false;
  dead_ = false;
  CheckStartScene();
  if (UICache::instance) UICache::instance->Init();
  SpawnPlayer();
  FindAllObjects();
  LevelRoomPreparing();
  runs_.StartRace(ActiveScene(), IsLevelScene(ActiveScene()));
  WatchLevelFiles();
  // Death, win and pause leave the scale at 0, and without this line the newly loaded scene would
  // stand still.
  engine::Time::SetScale(1);
}

void GameManager::CheckStartScene() {
  // "Start" is only a junction. A first start goes through LoadLevel, which makes "_Cutscene" the
  // current level code; later starts load the menu directly and leave the code alone.
  if (ActiveScene() != "Start") return;
  if (SaveSystem::isFirstStart)
    LoadLevel(std::string("_Cutscene"));
  else
    engine::SceneManager::LoadScene("Menu");
}

void GameManager::SpawnPlayer() {
  // A scene without this object gets no ball, which is normal for menus and worth a warning only
  // in a level.
  engine::SceneObject* spawn = engine::Find("spawn");
  if (!spawn) {
    if (IsLevelScene(ActiveScene())) engine::Log::Warning("SPAWN point not exist");
    return;
  }
  // A ball that is already in the scene is kept, so there are never two from this method.
  if (engine::Find("Player")) return;
  // The checkpoint is kept over a reload, so a continued attempt starts kSpawnLift above it; a
  // fresh one starts at the spawn object.
  const engine::Vec3 position =
      IsCheckPointSet() ? checkPoint + engine::Vec3(0, kSpawnLift, 0) : spawn->Position();
  engine::SceneObject* loader_object = engine::Find("Loader");
  Loader* loader = loader_object ? loader_object->GetComponent<Loader>() : nullptr;
  if (!loader || !loader->player) {
    engine::Log::Error("SpawnPlayer: the scene has no \"Loader\" with a ball template");
    return;
  }
  engine::SceneObject* ball = engine::Instantiate(loader->player, position, 0);
  if (!ball) return;
  player = ball;
  if (engine::SceneObject* rig = engine::Find("CM vcam1"))
    if (auto* camera = rig->GetComponent<engine::FollowCamera>()) {
      // The ball is created at run time, so the camera can get its target only now. Snapping puts
      // the view on the ball at once instead of letting it travel there.
      camera->follow = ball;
      camera->SnapToTarget();
    }
  // Other code finds the ball by this name, among it the check for an existing ball above and the
  // autopilot.
  ball->SetName("Player");
}

void GameManager::FindAllObjects() {
  ui = engine::Find("UI");
  controls = engine::Find("UI/controls");
  control_left = engine::Find("UI/controls/left");
  control_right = engine::Find("UI/controls/right");
  control_left_btn = engine::Find("UI/controls/left/Image");
  control_right_btn = engine::Find("UI/controls/right/Image");
  m_main = engine::Find("m_main");
  m_worlds = engine::Find("m_worlds");
  m_levels = engine::Find("m_levels");
  if (ActiveScene() == "Menu") {
    // These three take whatever the lookup gives, null included, unlike the KeepButton fields
    // below, which a failed lookup leaves unchanged.
    play_btn = ButtonAt("play");
    play_levels_btn = ButtonAt("play_levels");
    quit_btn = ButtonAt("quit");
    SetActive(m_levels, false);
    SetActive(m_worlds, false);
  }
  KeepButton(upvote_btn, "upvote");
  KeepButton(discordapp_btn, "discordapp");
  KeepButton(telegram_btn, "telegram");
  KeepButton(youtube_btn, "youtube");
  KeepButton(twitter_btn, "twitter");
  KeepButton(replay_btn, "UI/finish_menu/replay");
  KeepButton(menu_btn, "UI/finish_menu/menu");
  KeepButton(back_btn, "UI/finish_menu/back");
  KeepButton(pause_btn, "UI/controls/pause");
  KeepButton(next_btn, "UI/finish_menu/next");
  if (engine::SceneObject* label = engine::Find("timer"))
    if (auto* text = label->GetComponent<engine::Text>()) timer = text;
  if (UICache::instance) SetActive(UICache::instance->finish_menu, false);
}

void GameManager::LevelRoomPreparing() {
  const std::string& scene = ActiveScene();
  if (IsLevelScene(scene)) {
    AdoptActiveSceneAsLevel();
    BindLevelControls();
    if (UICache::instance) {
      SetActive(UICache::instance->win_text, false);
      SetActive(UICache::instance->win_timer, false);
    }
    SetActiveNextLevelButton(false);
    // Zeroed before the bar is built, because building it counts the level's sparks anew.
    // GetCirrentLevelStars measures the collected sparks against this total.
    totalSparksOnLevel = 0;
    SparksUIUpdateHard();
    // After the bar has counted every spark of the level: those already collected are hidden again.
    RemoveObjectsAfterCheckPointLoad();
    ReportLevelStart();
  } else {
    // A scene that is no level ends the attempt: after a visit to the menu the same level starts
    // from its spawn point, with no sparks and no time on the clock.
    ResetCheckPointData();
    OnNewLevelResets();
  }
  if (scene == "Menu") BindMenuButtons();
  BindLinkButtons();
}

void GameManager::AdoptActiveSceneAsLevel() {
  // A code set by an earlier load stands. The scene name is adopted only when there is none, for
  // example when a level scene is the first one opened.
  if (current_level_code) return;
  current_level_code = ActiveScene();
  current_level_name = CatalogLevel(*current_level_code).name;
}

// Looked up on the manager's own object at each call; the result can be null, so callers test it.
MenuController* GameManager::Menu() const {
  return Owner().GetComponent<MenuController>();
}

void GameManager::BindLevelControls() {
  if (replay_btn) replay_btn->AddListener([this] { Replay(); });
  if (menu_btn)
    menu_btn->AddListener([this] {
      if (MenuController* menu = Menu()) menu->LoadMenu();
    });
  // Makes a handler that reads `player` when the touch happens, not when it is bound, so it
  // reaches the current ball and does nothing without one. The messages are string literals, so
  // the captured pointer stays valid.
  const auto to_ball = [this](const char* message) {
    return [this, message](const engine::PointerEventData&) {
      if (player) player->BroadcastMessage(message);
    };
  };
  const auto bind_touch_area = [&](const engine::Ref<engine::SceneObject>& area, const char* down,
                                   const char* up) {
    if (!area) return;
    if (auto* trigger = area->GetComponent<engine::EventTrigger>()) {
      trigger->Add(engine::TriggerEvent::kPointerDown, to_ball(down));
      trigger->Add(engine::TriggerEvent::kPointerUp, to_ball(up));
    }
  };
  bind_touch_area(control_left, "LeftUIDown", "LeftUIUp");
  bind_touch_area(control_right, "RightUIDown", "RightUIUp");
  if (back_btn)
    back_btn->AddListener([this] {
      UnPause();
      if (PlayerMovement* ball = Ball()) ball->UnPause();
    });
  if (pause_btn)
    pause_btn->AddListener([this] {
      // The manager's Pause stops time and switches the menus but does not tell the ball, so the
      // ball is paused separately.
      Pause();
      if (PlayerMovement* ball = Ball()) ball->Pause();
    });
}

void GameManager::BindMenuButtons() {
  if (play_btn)
    play_btn->AddListener([this] {
      // The level is worked out at the click from the last win, not when the button is bound.
      if (MenuController* menu = Menu()) menu->LoadLevel(NextLevelAfterLastWin().code);
    });
  if (play_levels_btn)
    play_levels_btn->AddListener([this] {
      if (MenuController* menu = Menu()) menu->showWorldsMenu();
    });
  if (quit_btn)
    quit_btn->AddListener([this] {
      if (MenuController* menu = Menu()) menu->Exit();
    });
  if (engine::SceneObject* label = engine::Find("m_main/sparks"))
    if (auto* text = label->GetComponent<engine::Text>())
      text->text = std::to_string(SaveSystem::dataSave.sparks);
}

void GameManager::BindLinkButtons() {
  // Pairs the address of each button field with the menu method it opens. Fields that are empty in
  // this scene are passed over below.
  const std::pair<engine::Ref<engine::Button>*, void (MenuController::*)()> links[] = {
      {&upvote_btn, &MenuController::OpenUpvote},     {&discordapp_btn, &MenuController::OpenDiscardApp},
      {&telegram_btn, &MenuController::OpenTelegram}, {&youtube_btn, &MenuController::OpenYoutube},
      {&twitter_btn, &MenuController::OpenTwitter},
  };
  for (const auto& [button, open] : links)
    if (*button)
      (*button)->AddListener([this, open = open] {
        // `open` was captured by value because the table above is gone by the time the button is
        // clicked.
        if (MenuController* menu = Menu()) (menu->*open)();
      });
}

// Runs at each load of a level scene, so a replay or a continue reports another start.
void GameManager::ReportLevelStart() {
  const std::string& scene = ActiveScene();
  if (auto* analytics = engine::FindService<MobileAnalytics>())
    analytics->LogEvent(MobileAnalytics::kEventLevelStart,
                        {{MobileAnalytics::kParameterItemName, scene},
                         {"world_id", static_cast<int64_t>(CatalogLevel(scene).worldId)}});
}

// --- Running level: timer, sparks, checkpoints, death, continue --------------------------------------

PlayerMovement* GameManager::Ball() const {
  if (!player) return nullptr;
  // The component is cached and looked up again when the cache is empty or belongs to another
  // object than `player`, as after a reload. The null test comes first because the second test
  // dereferences the cache.
  if (!ball_ || &ball_->Owner() != player.Get()) ball_ = player->GetComponent<PlayerMovement>();
  return ball_.Get();
}

bool GameManager::IsCheckPointSet() const {
  // The zero vector stands for "no checkpoint", which is what ResetCheckPointData stores. A real
  // checkpoint therefore has to lie away from the world origin.
  return checkPoint.SqrLength() >= kSamePositionSqr;
}

void GameManager::OnFrame() {
  PlayerMovement* ball = Ball();
  // Called ahead of the early return, so the run keeper also gets paused frames and those outside
  // levels. It sees attempt_time before this frame's share is added.
  runs_.Frame(player.Get(), attempt_time);
  if (!ball || ball->pause || !IsLevelScene(ActiveScene())) return;
  level_time += engine::Time::Delta();
  if (!won_) attempt_time += engine::Time::Delta();  // stands from the win on: the record has it
  InLevelDisplay(*this).ShowTime();
}

void GameManager::AddLevelSparks(int32_t sparks) {
  // Collected sparks belong to the attempt at first: Win pays them into the save, and a replay
  // drops them.
  sparksLevel += sparks;
  SparksUIUpdate();
}

void GameManager::SetCheckPoint(engine::SceneObject* check_point) {
  // After a continue the ball lands on the checkpoint it continued from again: no new split there.
  if (!check_point || (check_point->Position() - checkPoint).SqrLength() < kSamePositionSqr) return;
  checkPoint = check_point->Position();
  runs_.Checkpoint(attempt_time);
}

void GameManager::UpdateCheckPointButton() {
  if (!UICache::instance || !UICache::instance->last_check_point) return;
  if (auto* button = UICache::instance->last_check_point->GetComponent<engine::Button>())
    button->interactable = IsCheckPointSet() && !won_;
}

void GameManager::PlayerDie() {
  if (!IsLevelScene(ActiveScene())) {
    engine::Log::Info("PlayerDie outside a level scene ('" + ActiveScene() + "'): ignored");
    return;
  }
  dead_ = true;
  if (SoundManager::instance) SoundManager::instance->Die();
  UpdateCheckPointButton();
  UICache* cache = UICache::instance.Get();
  if (cache) SetActive(cache->finish_menu, true);
  if (player) {
    // The message goes out before the object is deactivated, so the ball is still active when it
    // is told to pause.
    player->BroadcastMessage("Pause");
    player->SetActive(false);
  }
  if (cache) SetActive(cache->win_text, false);
  if (cache) PresentDeath(cache->finish_menu.Get(), IsCheckPointSet(), player.Get());
  // This button resumes the level, and after a death there is no ball to go on with.
  if (back_btn) back_btn->Owner().SetActive(false);
  UpdateTimerSparksText(false);
  // The autopilot also takes a zero scale as its cue to answer the finish menu.
  engine::Time::SetScale(0);
  SetActive(controls, false);
  if (timer) timer->Owner().SetActive(false);
  if (auto* analytics = engine::FindService<engine::EngineAnalytics>())
    analytics->LevelFail(ActiveScene(), current_level_id, {{"time_elapsed", level_time}});
}

void GameManager::CaptureBallJumps() {
  // Has to run before the reload replaces the ball. After a death the object is only inactive, so
  // its counts can still be read; without a ball the earlier values stand.
  if (PlayerMovement* ball = Ball()) {
    cp_jumps_left = ball->jumps_left;
    cp_jumps_max = ball->jumps_max;
  }
}

bool GameManager::BeginContinue() {
  // Lets one continue through per scene load: the flag stays set until InitScene clears it, so a
  // second press or a late ad callback can neither charge nor reward again.
  if (continuing_) return false;
  continuing_ = true;
  return true;
}

void GameManager::LoadLevelCheckPointUsingSparks() {
  if (!BeginContinue()) return;
  CaptureBallJumps();
  // With fewer sparks than the price nothing is taken, and the continue goes ahead all the same.
  if (SaveSystem::dataSave.sparks >= kContinuePrice) SaveSystem::ChangeSparks(-kContinuePrice);
  // Handing back the current code makes LoadLevel skip its resets, so checkpoint, jumps and level
  // sparks last through the reload.
  LoadLevel(current_level_code.value_or(std::string()));
}

void GameManager::AdsApproved(std::string placementId) {
  // The placement is tested first, so approval of some other ad does not use up the one continue.
  if (placementId != AdsManager::REPLAY_FROM_LAST_POINT || !BeginContinue()) return;
  CaptureBallJumps();
  // The reward goes to the saved sparks, not to sparksLevel, so it has no influence on the stars
  // of this level.
  RewardVideo(placementId);
  LoadLevel(current_level_code.value_or(std::string()));
}

void GameManager::RewardVideo(const std::string& placementId) {
  if (placementId == AdsManager::REPLAY_FROM_LAST_POINT) SaveSystem::ChangeSparks(kVideoReward);
}

void GameManager::AdsNotApproved(std::string placementId) {
  // Without an approved video the continue falls back to sparks, where the price is taken only if
  // the player can pay it.
  if (placementId == AdsManager::REPLAY_FROM_LAST_POINT) LoadLevelCheckPointUsingSparks();
}

void GameManager::LoadLastCheckPoint() {
  CaptureBallJumps();
  // This only asks for the video. The continue itself is made in AdsApproved or AdsNotApproved,
  // which pass through BeginContinue.
  if (AdsManager::instance) AdsManager::instance->ShowAds(AdsManager::REPLAY_FROM_LAST_POINT);
}

void GameManager::RemoveObjectsAfterCheckPointLoad() {
  if (gosToRemove.empty()) return;
  // The layer is taken out of the mask by clearing its bit: index 2 clears 1u << 2 = 4. A negative
  // index means there is no such layer, and shifting by it would be undefined.
  engine::LayerMask queried;
  if (const int ignored = engine::Layers::FromName("Ignore Raycast"); ignored >= 0)
    queried.bits &= ~(1u << ignored);
  std::vector<engine::RaycastHit> hits;
  for (const engine::Vec3& p : gosToRemove) {
    // The reload has built the pickups anew, so only their stored positions can identify them. All
    // hits are collected because other colliders may lie on the same ray.
    engine::Physics2D::RaycastAll({p.x, p.y - kPickupRayStartBelow}, {0, 1}, kPickupRayLength, queried, hits);
    for (const engine::RaycastHit& hit : hits) {
      engine::SceneObject& object = hit.collider->Owner();
      // Only an object at the stored position itself is hidden; a platform or neighbour that the
      // ray also crosses stays.
      if ((object.Position() - p).SqrLength() < kSamePositionSqr) object.SetActive(false);
    }
  }
}

void GameManager::ResetCheckPointData() {
  checkPoint = {};
  cp_jumps_max = 0;
  cp_jumps_left = 0;
  // Cleared together with the checkpoint, or a fresh run would start with the pickups of the last
  // one missing.
  gosToRemove.clear();
}

// Covers time and sparks only. Callers that start a fresh run pair it with ResetCheckPointData,
// which clears the rest.
void GameManager::OnNewLevelResets() {
  level_time = 0;
  attempt_time = 0;
  sparksLevel = 0;
}

// --- Completion, pause, level loading ---------------------------------------------------------------

int32_t GameManager::GetCirrentLevelStars() const {
  // With 9 sparks in the level half is 4 by integer division: 3 collected give one star, 4 to 8
  // give two, and 9 give three. A level without sparks gives three, since 0 equals the total.
  const int32_t half = totalSparksOnLevel / 2;
  if (sparksLevel < half) return 1;
  if (sparksLevel == totalSparksOnLevel) return 3;
  return 2;
}

void GameManager::Win() {
  if (!IsLevelScene(ActiveScene())) {
    engine::Log::Info("Win outside a level scene ('" + ActiveScene() + "'): ignored");
    return;
  }
  won_ = true;  // from here on the continue is not offered: the level's sparks are counted
  if (SoundManager::instance) SoundManager::instance->Win();
  UpdateCheckPointButton();
  UICache* cache = UICache::instance.Get();
  if (cache) {
    SetActive(cache->finish_menu, true);
    SetActive(cache->win_text, true);
  }
  if (back_btn) back_btn->Owner().SetActive(false);
  engine::Time::SetScale(0);
  // Ensures that current_level_code holds a value, because the code below dereferences it without
  // a test.
  AdoptActiveSceneAsLevel();
  // A run played back earns nothing and sets no record: it was earned when it was played.
  const bool played_back = RunPlayback::Active();
  // Keeps its default values for a run played back, as no record is offered then.
  RecordImprovement improved;
  if (!played_back) {
    // The menu's play button later picks its level from this code. All changes of the win are made
    // before SaveData, so a single write covers them.
    SaveSystem::dataSave.lastWinLevelCode = current_level_code;
    SaveSystem::ChangeSparks(sparksLevel);
    SaveSystem::LevelSetFinished(*current_level_code, GetCirrentLevelStars());
    SaveSystem::SaveData();
    // A record never holds more sparks than the level has, whatever a spark is worth.
    improved =
        LevelRecords::Offer(*current_level_code, attempt_time, std::min(sparksLevel, totalSparksOnLevel));
  }
  SetActiveNextLevelButton(true);
  // Uses the same cap as the record: 12 sparks in a level of 10 count as 10.
  runs_.Won(player.Get(), attempt_time, std::min(sparksLevel, totalSparksOnLevel), improved.time);
  if (cache)
    PresentWin(cache->finish_menu.Get(), IsCheckPointSet(), GetCirrentLevelStars(), improved, player.Get(),
               !played_back && IsLastCatalogLevel(*current_level_code));
  UpdateTimerSparksText(false);
  SetActive(controls, false);
  if (timer) timer->Owner().SetActive(false);

  const std::string& scene = ActiveScene();
  // The time is cut to whole seconds here, 42.9 becoming 42, while LevelComplete below gets
  // level_time with its fraction.
  if (auto* analytics = engine::FindService<MobileAnalytics>())
    analytics->LogEvent(MobileAnalytics::kEventLevelEnd,
                        {{MobileAnalytics::kParameterItemName, scene},
                         {"world_id", static_cast<int64_t>(CatalogLevel(scene).worldId)},
                         {"time", static_cast<int64_t>(level_time)},
                         {"sparksLevel", static_cast<int64_t>(sparksLevel)}});
  if (auto* analytics = engine::FindService<engine::EngineAnalytics>())
    analytics->LevelComplete(scene, current_level_id, {{"time_elapsed", level_time}});
}

bool GameManager::CanWatchBestRun(const std::string& levelCode) const {
  return RunKeeper::CanWatch(levelCode);
}

void GameManager::WatchBestRun(const std::string& levelCode) {
  // When watching cannot start, the method ends before it touches any state, so the current
  // attempt is left as it was.
  if (!RunKeeper::StartWatching(levelCode)) return;
  OnNewLevelResets();
  ResetCheckPointData();
  // Set before the load is handed to MenuController, so code and name already match the level that
  // opens.
  current_level_code = levelCode;
  current_level_name = CatalogLevel(levelCode).name;
  if (MenuController* menu = Menu()) menu->LoadLevel(levelCode);
}

void GameManager::WatchLevelFiles() {
  engine::AppHost* host = engine::App::Host();
  if (!host || !host->WatchRequested()) return;
  if (!IsLevelScene(ActiveScene())) {
    // Passes no files and no callback, as such a scene has no level to reload.
    host->WatchFiles({}, {});
    return;
  }
  host->WatchFiles(LevelFiles(engine::Runtime::Current().Options().assets_dir, ActiveScene()),
                   [this] { ReloadEditedLevel(); });
}

void GameManager::ReloadEditedLevel() {
  // A copy, because ActiveScene returns a reference and this name is still needed after the scene
  // has been loaded again.
  const std::string level = ActiveScene();
  // The edited map is tested before anything is torn down, so an edit that cannot be imported
  // costs only a log entry.
  auto map = ImportableMap(level);
  if (!map) {
    engine::Log::Error("watch: " + level +
                       " was not reloaded, the level before the edit goes on: " + map.error());
    return;
  }
  std::optional<engine::Vec3> camera;
  if (engine::SceneObject* rig = engine::Find("CM vcam1")) camera = rig->Position();
  // As a continue: the sparks taken stay counted, the checkpoint and the ball's jumps are kept, and the
  // attempt is no best run any more.
  continuing_ = true;
  CaptureBallJumps();
  engine::Log::Clear();
  if (!engine::Runtime::Current().LoadSceneNow(level)) return;
  // SpawnPlayer snaps the rig to the new ball, so the earlier position is put back after the load
  // and the view stays where it was.
  if (engine::SceneObject* rig = engine::Find("CM vcam1"); rig && camera) rig->SetPosition(*camera);
  PrintMapReport(level, *map);
}

void GameManager::Pause() {
  // Over a death or a win the finish menu stays as it is: a way back into a finished level would let
  // it be won again, or leave the player in a level without a ball.
  if (!IsLevelScene(ActiveScene()) || won_ || dead_) return;
  UICache* cache = UICache::instance.Get();
  if (cache) {
    SetActive(cache->finish_menu, true);
    SetActive(cache->win_text, false);
    PresentPause(cache->finish_menu.Get(), IsCheckPointSet());
  }
  // Pause is the one state that offers the way back; death and win hide this button.
  if (back_btn) back_btn->Owner().SetActive(true);
  UpdateTimerSparksText(false);
  if (timer) timer->Owner().SetActive(false);
  UpdateCheckPointButton();
  engine::Time::SetScale(0);
  SetActive(controls, false);
}

void GameManager::UnPause() {
  // Reverses what Pause did to controls, menu, timer and time scale, and releases the ball too.
  SetActive(controls, true);
  if (PlayerMovement* ball = Ball()) ball->UnPause();
  if (UICache::instance) SetActive(UICache::instance->finish_menu, false);
  if (timer) timer->Owner().SetActive(true);
  engine::Time::SetScale(1);
}

void GameManager::Replay() {
  // The resets are explicit because the level code stays the same, and LoadLevel treats an
  // unchanged code as a continue that keeps checkpoint and sparks.
  OnNewLevelResets();
  ResetCheckPointData();
  if (MenuController* menu = Menu()) menu->LoadLevel(current_level_code.value_or(std::string()));
}

void GameManager::LoadLevel(std::string levelCode) {
  // Another code starts from nothing; the same code keeps the attempt. An empty optional compares
  // unequal to every string, so the first load resets as well.
  if (current_level_code != levelCode) {
    OnNewLevelResets();
    current_level_code = levelCode;
    current_level_name = CatalogLevel(levelCode).name;
    ResetCheckPointData();
  }
  engine::SceneManager::LoadScene(levelCode);
}

void GameManager::Restart() {
  // Refused after a win, but allowed during play, while paused and after a death.
  if (!won_ && IsLevelScene(ActiveScene())) Replay();
}

void GameManager::LoadLevel(int32_t level) {
  LoadLevel(GetSceneNameByLevelId(level));
}

std::string GameManager::GetSceneNameByLevelId(int32_t level) {
  // The number is not padded: 7 gives "Level_7" and 12 gives "Level_12".
  return "Level_" + std::to_string(level);
}

// --- World and level menus ---------------------------------------------------------------------

void GameManager::showLevelsMenu(int32_t worldId) {
  // LevelMenus is built for this one call and works on the manager passed to it, so anything that
  // has to last is kept outside the helper.
  LevelMenus(*this).ShowLevels(worldId);
}

void GameManager::FillWorldsMenu() {
  LevelMenus(*this).FillWorlds();
}

void GameManager::FillLevelsMenu(int32_t worldId) {
  LevelMenus(*this).FillLevels(worldId);
}

// --- In-level display and finish menu ---------------------------------------------------------------

std::string GameManager::GetTimerStringByFloatTime(float time) {
  return InLevelDisplay::TimerText(time);
}

void GameManager::UpdateTimerSparksText(bool clear) {
  InLevelDisplay(*this).ShowSummary(clear);
}

void GameManager::SparksUIUpdateHard() {
  // Runs once per level load through LevelRoomPreparing; sparks collected later go through
  // SparksUIUpdate instead.
  InLevelDisplay(*this).BuildSparksBar();
}

void GameManager::SparksUIUpdate() {
  InLevelDisplay(*this).LightSparksBar();
}

void GameManager::SetActiveNextLevelButton(bool is_active) {
  // A level's start passes false and Win passes true, so the next level is first offered once this
  // one is won.
  InLevelDisplay(*this).OfferNextLevel(is_active);
}

}  // namespace sparkroll

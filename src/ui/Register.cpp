/*
 * Enters the UI components in the engine's registry under the names scene files use, with the
 * fields those files may set and the operations that can be called by name. CopyObject reads the
 * same field table, so a field left out here is not copied with a template. The strings stand
 * apart from the C++ names: renaming a member leaves them as they are, while changing a string
 * cuts off the scene entries that use it.
 */
#include "src/ui/Register.h"

#include "engine/core/Registry.h"
#include "src/ui/ClosingCard.h"
#include "src/ui/ControlsGuide.h"
#include "src/ui/DevPromoHelper.h"
#include "src/ui/FinishPanel.h"
#include "src/ui/GridLayoutGroupAutoSize.h"
#include "src/ui/MenuController.h"
#include "src/ui/NarrowLayout.h"
#include "src/ui/ReducedMotionStill.h"
#include "src/ui/SaveNotice.h"
#include "src/ui/SceneTransitions.h"
#include "src/ui/UIActions.h"
#include "src/ui/UICache.h"
#include "src/ui/VersionCurrent.h"

namespace sparkroll {

void RegisterGameUi(engine::Registry& registry) {
  registry.Add<UICache>("UICache")
      .Field("pay_for_check_point", &UICache::pay_for_check_point)
      .Field("last_check_point", &UICache::last_check_point)
      .Field("finish_menu", &UICache::finish_menu)
      .Field("win_text", &UICache::win_text)
      .Field("win_timer", &UICache::win_timer)
      .Operation("Init", &UICache::Init);

  registry.Add<SaveNotice>("SaveNotice");

  // Only the limit and the narrow placement come from the scene; the wide one is read from the
  // RectTransform in OnCreate, so it has no field here.
  registry.Add<NarrowLayout>("NarrowLayout")
      .Field("below_width", &NarrowLayout::below_width)
      .Field("narrow_anchor_min", &NarrowLayout::narrow_anchor_min)
      .Field("narrow_anchor_max", &NarrowLayout::narrow_anchor_max)
      .Field("narrow_offset_min", &NarrowLayout::narrow_offset_min)
      .Field("narrow_offset_max", &NarrowLayout::narrow_offset_max);

  // `timer` is a field, so a copy made by CopyObject takes over the source's current tap count.
  registry.Add<UIActions>("UIActions")
      .Field("timer", &UIActions::timer)
      .Operation("OpenPayCheckPoint", &UIActions::OpenPayCheckPoint)
      .Operation("ClosePayCheckPoint", &UIActions::ClosePayCheckPoint)
      .Operation("CheckPointPaySparks", &UIActions::CheckPointPaySparks)
      .Operation("CheckPointPayAdvert", &UIActions::CheckPointPayAdvert)
      .Operation("AddSparks", &UIActions::AddSparks)
      .Operation("SparksTotalReset", &UIActions::SparksTotalReset)
      .Operation("ResetAllData", &UIActions::ResetAllData)
      .Operation("LoadSceneByName", &UIActions::LoadSceneByName)
      .Operation("showLevelsMenu", &UIActions::showLevelsMenu)
      .Operation("SecretSceneClick", &UIActions::SecretSceneClick)
      .Operation("OpenAllLevels", &UIActions::OpenAllLevels)
      .Operation("DevLoadInfo", &UIActions::DevLoadInfo);

  using MC = MenuController;
  // LoadLevel is overloaded, so each static_cast picks one signature; without it the member
  // pointer would be ambiguous. Both share one operation name and differ in taking a string or an
  // int32_t.
  registry.Add<MC>("MenuController")
      .Operation("LoadMenu", &MC::LoadMenu)
      .Operation("LoadLevel", static_cast<void (MC::*)(std::string)>(&MC::LoadLevel))
      .Operation("LoadLevel", static_cast<void (MC::*)(int32_t)>(&MC::LoadLevel))
      .Operation("showWorldsMenu", &MC::showWorldsMenu)
      .Operation("showLevelsMenu", &MC::showLevelsMenu)
      .Operation("Exit", &MC::Exit)
      .Operation("OpenUpvote", &MC::OpenUpvote)
      .Operation("OpenDiscardApp", &MC::OpenDiscardApp)
      .Operation("OpenTelegram", &MC::OpenTelegram)
      .Operation("OpenYoutube", &MC::OpenYoutube)
      .Operation("OpenTwitter", &MC::OpenTwitter);

  registry.Add<GridLayoutGroupAutoSize>("GridLayoutGroupAutoSize")
      .Field("width_percent", &GridLayoutGroupAutoSize::width_percent)
      .Field("height_percent", &GridLayoutGroupAutoSize::height_percent)
      .Field("spacing_percent", &GridLayoutGroupAutoSize::spacing_percent);
  registry.Add<VersionCurrent>("VersionCurrent");
  registry.Add<FinishPanel>("FinishPanel");
  // No field is registered: the setting last applied is run-time state, and a new instance starts
  // with none.
  registry.Add<ReducedMotionStill>("ReducedMotionStill");
  registry.Add<ClosingCard>("ClosingCard").Operation("Close", &ClosingCard::Close);
  registry.Add<SceneTransitions>("SceneTransitions");
  registry.Add<ControlsGuide>("ControlsGuide")
      .Field("hide", &ControlsGuide::hide)
      .Operation("Open", &ControlsGuide::Open)
      .Operation("Close", &ControlsGuide::Close);
  // The registered name has a leading underscore that the class name lacks.
  registry.Add<DevPromoHelper>("_DevPromoHelper").Field("rotate_speed", &DevPromoHelper::rotate_speed);
}

}  // namespace sparkroll

/*
 * Keeps the one shared set of pointers to the scene's UI objects. Init looks them up by path and
 * overwrites all of them, so it must run again once those objects are replaced.
 */
#include "src/ui/UICache.h"

#include "engine/core/World.h"
#include "src/common/SingleInstance.h"

namespace sparkroll {

void UICache::OnCreate() {
  ClaimSingleInstance(instance, *this);
}

void UICache::Init() {
  pay_for_check_point = engine::Find("pay_for_check_point");
  // The dialog starts hidden; UIActions::OpenPayCheckPoint shows it through this pointer.
  if (pay_for_check_point) pay_for_check_point->SetActive(false);
  last_check_point = engine::Find("UI/finish_menu/last_check_point");
  finish_menu = engine::Find("UI/finish_menu");
  win_text = engine::Find("UI/finish_menu/win_text");
  win_timer = engine::Find("UI/finish_menu/win_timer");
}

}  // namespace sparkroll

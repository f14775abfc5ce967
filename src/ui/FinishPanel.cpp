/*
 * Rearranges the finish menu for a pause, a death or a win, and lights a win's stars over time.
 * OnCreate records the button offsets the scene gave, which Present needs to undo the pause
 * layout, so it must run before the first Present. Present also resets the reveal state, which
 * OnFrame then works through one star at a time.
 */
#include "src/ui/FinishPanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "src/services/InterfaceSounds.h"
#include "src/ui/ChildParts.h"

namespace sparkroll {
namespace {

constexpr int kStarCount = 3;

// On the pause menu resume is the big first button and the paid respawn a small one at the end of the
// row, so a pausing player does not read "continue" as "resume".
constexpr engine::Vec2 kPauseResumeMin{-390, 0}, kPauseResumeMax{-130, 120};
constexpr engine::Vec2 kPauseReplayMin{-100, 0}, kPauseReplayMax{20, 120};
constexpr engine::Vec2 kPauseMenuMin{50, 0}, kPauseMenuMax{170, 120};
constexpr engine::Vec2 kPauseContinueMin{200, 0}, kPauseContinueMax{400, 120};

engine::RectTransform* RectOf(engine::SceneObject& parent, const char* child) {
  engine::SceneObject* object = parent.FindChild(child);
  return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void FinishPanel::OnCreate() {
  // A child that is missing or has no RectTransform leaves its slot at zero offsets. Place looks
  // the child up again and skips it in the same way.
  auto remember = [this](const char* child, Slot& slot) {
    if (engine::RectTransform* rect = RectOf(Owner(), child)) slot = {rect->offset_min, rect->offset_max};
  };
  remember("last_check_point", continue_slot_);
  remember("back", resume_slot_);
  remember("replay", replay_slot_);
  remember("menu", menu_slot_);
}

void FinishPanel::Place(const char* child, const Slot& slot) {
  if (engine::RectTransform* rect = RectOf(Owner(), child)) {
    rect->offset_min = slot.offset_min;
    rect->offset_max = slot.offset_max;
  }
}

void FinishPanel::Present(FinishReason reason, bool can_continue, int stars) {
  engine::SceneObject& panel = Owner();
  const bool pause = reason == FinishReason::kPause;
  SetChildActive(panel, "heading", reason != FinishReason::kWin);  // a win has its own caption
  SetChildText(panel, "heading", pause ? "PAUSED" : "OUCH!");

  // Both branches place all four buttons, because the same panel is reused and the previous call
  // may have left the other layout behind.
  if (pause) {
    Place("back", {kPauseResumeMin, kPauseResumeMax});
    Place("replay", {kPauseReplayMin, kPauseReplayMax});
    Place("menu", {kPauseMenuMin, kPauseMenuMax});
    Place("last_check_point", {kPauseContinueMin, kPauseContinueMax});
  } else {
    Place("back", resume_slot_);
    Place("replay", replay_slot_);
    Place("menu", menu_slot_);
    Place("last_check_point", continue_slot_);
  }
  SetChildActive(panel, "back/label", pause);
  if (engine::RectTransform* icon = RectOf(panel, "back/icon")) {
    // On a pause the icon keeps to the left, from 0.04 to 0.34 of the width, which leaves the rest
    // of the button for the label shown only then. Otherwise it is centred, from 0.15 to 0.85.
    icon->anchor_min = pause ? engine::Vec2{0.04f, 0.2f} : engine::Vec2{0.15f, 0.15f};
    icon->anchor_max = pause ? engine::Vec2{0.34f, 0.8f} : engine::Vec2{0.85f, 0.85f};
  }
  // After a death with no checkpoint the greyed button says why it cannot be pressed.
  const bool why = reason == FinishReason::kDeath && !can_continue;
  const char* label = pause ? "FROM\nCHECKPOINT" : why ? "Reach a checkpoint first" : "CONTINUE";
  if (engine::Text* text = ChildText(panel, "last_check_point/label")) {
    text->text = label;
    text->font_size = pause ? 24 : why ? 28 : 44;
  }

  // Zero for a pause or a death, which hides the star row below and makes OnFrame return at once.
  stars_ = reason == FinishReason::kWin ? stars : 0;
  shown_ = 0;
  // The first star waits a full interval too, and presenting again restarts the reveal from no
  // stars.
  wait_ = kStarInterval;
  SetChildActive(panel, "stars", stars_ > 0);
  for (int i = 0; i < kStarCount; ++i) ShowStar(i, false);
}

// A star that is off stays visible, with another sprite at 35 % opacity, so the row also shows
// what was not earned. An index without a matching child does nothing.
void FinishPanel::ShowStar(int index, bool on) {
  const std::string path = "stars/" + std::to_string(index);
  if (engine::SceneObject* star = Owner().FindChild(path))
    if (auto* image = star->GetComponent<engine::Image>()) {
      image->sprite.path = on ? "sprites/ui/star_on" : "sprites/ui/star_off";
      image->color.a = on ? 1.0f : 0.35f;
    }
}

void FinishPanel::OnFrame() {
  if (shown_ >= stars_) return;
  wait_ -= engine::Time::UnscaledDelta();
  if (wait_ > 0) return;
  // Starts a full interval again without carrying over the overshoot, so a frame lights at most
  // one star, however long it took. Three stars light roughly 0.35, 0.70 and 1.05 seconds after
  // Present.
  wait_ = kStarInterval;
  // The count before the increment is the index of the next star: with one star shown, "stars/1"
  // lights and the count becomes 2.
  ShowStar(shown_++, true);
  if (InterfaceSounds::instance) InterfaceSounds::instance->Play(engine::UiCue::kMove);
}

FinishPanel* FinishPanelOf(engine::SceneObject* finish_menu) {
  return finish_menu ? finish_menu->GetComponent<FinishPanel>() : nullptr;
}

}  // namespace sparkroll

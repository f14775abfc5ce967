/*
 * Writes a level's state from the GameManager's fields into the level's UI: timer, sparks bar,
 * finish summary and next button. BuildSparksBar creates the icons and ends with LightSparksBar,
 * which can then run alone as sparks are collected. The running timer and the summary share
 * FormatTimer, so both show a time in the same digits. A part whose UI object is missing is
 * skipped.
 */
#include "src/ui/InLevelDisplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CachedLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/DataManager.h"
#include "src/data/SaveSystem.h"
#include "src/game/GameManager.h"
#include "src/game/Loader.h"
#include "src/ui/UICache.h"

namespace sparkroll {
namespace {

constexpr size_t kTimerTextSize = 48;  // minutes of any int64 value, ':', seconds with three decimals

/// The timer text of `time` into `out`; returns its length. Whole milliseconds, ties to the even
/// neighbour (the default rounding mode), split after the minutes. Written digit by digit for a
/// playing level, every frame; printf only for what a level never shows (negative, NaN, huge).
size_t FormatTimer(float time, char (&out)[kTimerTextSize]) {
  // The remainder within the minute, in milliseconds: for 65.25 it is 5250, while the whole minute
  // is taken from `time` separately below.
  const float milliseconds = std::fmod(time, 60.0f) * 1000.0f;
  const double rounded = std::nearbyint(static_cast<double>(milliseconds));
  // Written as a negated range so that NaN, for which both comparisons are false, takes the printf
  // path too. Past this branch the minutes and thousandths are known to be non-negative and to fit
  // their integer types.
  if (!(time >= 0 && time < 1e9f)) {
    int n = 0;
    if (time >= 60)
      n = std::snprintf(out, sizeof out, "%lld:", static_cast<long long>(std::floor(time / 60)));
    n += std::snprintf(out + n, sizeof out - static_cast<size_t>(n), "%.3f", rounded / 1000.0);
    return static_cast<size_t>(n);
  }
  char* at = out;
  char* const end = out + sizeof out;
  if (time >= 60) {
    at = std::to_chars(at, end, static_cast<int64_t>(std::floor(time / 60))).ptr;
    *at++ = ':';
  }
  // Up to 60000: "%.3f" of a whole number of thousandths prints exactly its digits.
  const auto thousandths = static_cast<int32_t>(rounded);
  // The seconds are not padded but the fraction is, always to three digits: 5250 gives "5" and
  // then ".250", so a time of 65.25 reads "1:5.250".
  at = std::to_chars(at, end, thousandths / 1000).ptr;
  const int32_t fraction = thousandths % 1000;
  *at++ = '.';
  *at++ = static_cast<char>('0' + fraction / 100);
  *at++ = static_cast<char>('0' + fraction / 10 % 10);
  *at++ = static_cast<char>('0' + fraction % 10);
  // The buffer gets no terminating zero on this path, so callers must use the returned length.
  return static_cast<size_t>(at - out);
}

}  // namespace

std::string InLevelDisplay::TimerText(float time) {
  char text[kTimerTextSize];
  return std::string(text, FormatTimer(time, text));
}

void InLevelDisplay::ShowTime() {
  engine::Text* timer = manager_.timer.Get();
  if (!timer) return;
  char text[kTimerTextSize];
  const std::string_view shown(text, FormatTimer(manager_.level_time, text));
  // Compares before assigning, so the label is left untouched when the text is the same. The view
  // points into the local buffer, and assign copies the characters out of it.
  if (timer->text != shown) timer->text.assign(shown);
}

void InLevelDisplay::ShowSummary(bool clear) {
  if (!UICache::instance || !UICache::instance->win_timer) return;
  engine::SceneObject& summary = *UICache::instance->win_timer;
  summary.SetActive(true);
  auto* label = summary.GetComponent<engine::Text>();
  if (!label) return;
  // Clearing blanks the text but leaves the summary object active, since it was switched on above
  // in either case.
  if (clear) {
    label->text.clear();
    return;
  }
  label->text = "Level " + manager_.current_level_name.value_or(std::string()) +
                "\r\nSparks: " + std::to_string(SaveSystem::dataSave.sparks) + "(+" +
                std::to_string(manager_.sparksLevel) + ")\r\nTime: " + TimerText(manager_.level_time);
}

void InLevelDisplay::BuildSparksBar() {
  engine::SceneObject* bar = engine::Find("UI/info/sparks");
  if (bar)
    for (const auto& icon : bar->Children()) engine::Destroy(icon.get());
  const int32_t count = static_cast<int32_t>(engine::FindAllWithTag("Spark").size());
  // Set before the bar and the loader are checked, so the manager has the total even in a scene
  // that shows no bar.
  manager_.totalSparksOnLevel = count;
  engine::SceneObject* loader_object = engine::Find("Loader");
  Loader* loader = loader_object ? loader_object->GetComponent<Loader>() : nullptr;
  if (bar && loader && loader->spark && count >= 1) {
    // Icons are 0.1 of the bar wide and start one step apart, so neighbours overlap a little. Up
    // to 11 sparks the step is 0.08; beyond that it shrinks to keep the row inside the bar. With
    // 20 sparks it is 0.045, and the last icon spans 0.855 to 0.955.
    const float step = std::min(0.9f / static_cast<float>(count), 0.08f);
    for (int32_t i = 0; i < count; ++i) {
      engine::SceneObject* icon = engine::Instantiate(loader->spark, engine::Vec3{}, 0, bar);
      if (!icon) break;
      if (auto* rect = icon->GetComponent<engine::RectTransform>()) {
        // Zero offsets make the icon's rectangle exactly the one its anchors describe, whatever
        // the template had.
        rect->offset_min = {0, 0};
        rect->offset_max = {0, 0};
        rect->anchor_min = {step * static_cast<float>(i), 0};
        rect->anchor_max = {step * static_cast<float>(i) + 0.1f, 1};
      }
    }
  }
  // Runs even when no icons were built; new icons get their lit or dim look here and not in the
  // loop above.
  LightSparksBar();
}

void InLevelDisplay::LightSparksBar() {
  engine::SceneObject* bar = engine::Find("UI/info/sparks");
  if (!bar) return;
  int32_t index = 0;
  for (const auto& icon : bar->Children()) {
    if (icon->IsPendingDestroy()) continue;  // removed by the last rebuild, gone at the end of the frame
    if (auto* image = icon->GetComponent<engine::Image>())
      image->color.a = index < manager_.sparksLevel ? 0.95f : 0.2f;
    // Counts every live icon, even one without an Image, so that the index stays the icon's
    // position in the bar. With two sparks collected, icons 0 and 1 are lit.
    ++index;
  }
  // Comes after the loop, so that the refreshed layer has the new opacities.
  if (auto* layer = bar->GetComponent<engine::CachedLayer>()) layer->Refresh();
}

void InLevelDisplay::OfferNextLevel(bool is_active) {
  engine::Button* next_btn = manager_.next_btn.Get();
  if (!next_btn) return;
  const DataLevel next = NextLevelAfterLastWin();
  engine::Text* label = nullptr;
  if (engine::SceneObject* text = next_btn->Owner().FindChild("Text"))
    label = text->GetComponent<engine::Text>();
  if (is_active && engine::SceneManager::CanLoad(next.code)) {
    // Captures the manager and not `this`, because the display is made for a single call and is
    // gone by the time of the press. The next level is worked out again when the button is
    // pressed.
    next_btn->AddListener([manager = &manager_] { manager->LoadLevel(NextLevelAfterLastWin().code); });
    if (label) label->text = "NEXT";
  } else {
    // Also reached when an offer was asked for but the next level cannot be loaded.
    next_btn->RemoveAllListeners();
    if (label) label->text = "Want more?\r\nLet's join:";
  }
}

}  // namespace sparkroll

/*
 * Draws a black fade and a level title over a newly loaded scene. The runtime's scene-loaded
 * signal restarts one clock, since_start_; OnFrame advances it and drops the title when its time
 * has run out or the finish menu is open, and OnDraw turns the clock into two opacities. Until the
 * first signal, the clock's huge start value keeps the fade at zero.
 */
#include "src/ui/SceneTransitions.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "src/data/DataManager.h"
#include "src/ui/UICache.h"

namespace sparkroll {
namespace {

// Over every canvas.
constexpr int kOverlayLayer = 1 << 20;

}  // namespace

std::string LevelTitle(const std::string& scene) {
  if (!DataManager::instance) return {};
  // The first match in catalog order wins. A level without a name still yields the world name and
  // the separator, so its title is not empty.
  for (const DataWorld& world : DataManager::instance->worlds)
    for (const DataLevel& level : world.levels)
      if (level.code == scene) return world.name + " \u00b7 " + level.name.value_or("");
  return {};
}

void SceneTransitions::OnCreate() {
  if (!engine::Runtime::HasCurrent()) return;
  connection_ = engine::Runtime::Current().SceneLoaded().Connect(
      [this](const engine::SceneInfo& scene) { SceneStarted(scene); });
  connected_ = true;
}

void SceneTransitions::OnDestroy() {
  // The slot captures `this`, so it must be disconnected before the component goes; the runtime
  // may already be gone by then.
  if (connected_ && engine::Runtime::HasCurrent())
    engine::Runtime::Current().SceneLoaded().Disconnect(connection_);
  connected_ = false;
}

void SceneTransitions::SceneStarted(const engine::SceneInfo& scene) {
  since_start_ = 0;
  const std::string title = LevelTitle(scene.name);
  if (title.empty()) {
    // Forgetting the level here lets its title show again after a visit to a scene outside the
    // catalog, while a direct reload does not set title_ anew.
    titled_scene_.clear();
    title_.clear();
  } else if (scene.name != titled_scene_) {
    titled_scene_ = scene.name;
    title_ = title;
  }
}

void SceneTransitions::OnFrame() {
  // A long first frame (a scene building its art) must not eat the fade: at most a frame's worth.
  since_start_ += std::min(engine::Time::UnscaledDelta(), 1.0f / 30);
  if (!title_.empty() && since_start_ > kTitleIn + kTitleHold + kTitleOut) title_.clear();
  // Once the finish menu opens, its heading says what happened; the title would only cover it.
  const UICache* cache = UICache::instance.Get();
  if (!title_.empty() && cache && cache->finish_menu && cache->finish_menu->ActiveInHierarchy())
    title_.clear();
}

float SceneTransitions::FadeAlpha() const {
  return std::clamp(1 - since_start_ / kFadeSeconds, 0.0f, 1.0f);
}

float SceneTransitions::TitleAlpha() const {
  if (title_.empty()) return 0;
  if (since_start_ < kTitleIn) return since_start_ / kTitleIn;
  // Negative until the hold ends, which the clamp turns into 1. At 2.2 s, `out` is 0.3 and the
  // opacity is 1 - 0.3 / 0.6 = 0.5.
  const float out = since_start_ - kTitleIn - kTitleHold;
  return std::clamp(1 - out / kTitleOut, 0.0f, 1.0f);
}

void SceneTransitions::OnDraw(engine::DrawList& list) {
  const float fade = FadeAlpha(), title = TitleAlpha();
  if (fade <= 0 && title <= 0) return;
  const float w = static_cast<float>(engine::Screen::Width()),
              h = static_cast<float>(engine::Screen::Height());
  list.SetSort(engine::DrawSpace::kScreen, kOverlayLayer, 0);
  if (title > 0) {
    // At 1920 x 1080 the text size is 81 and the band is 145.8 high, starting at y = 216.
    const float size = std::min(w, h) * 0.075f;
    const engine::Rect band{0, h * 0.2f, w, size * 1.8f};
    list.Quad(nullptr, engine::Pose2D{{w / 2, band.y + band.h / 2}, 0, {1, 1}}, {w, band.h}, {0.5f, 0.5f},
              {0.02f, 0.03f, 0.08f, 0.45f * title});
    list.Text(title_, band, size, {1, 0.92f, 0.6f, title}, engine::TextAlign::kCenter,
              engine::TextAlign::kCenter, &title_cache_, false);
  }
  if (fade > 0)
    list.Quad(nullptr, engine::Pose2D{{w / 2, h / 2}, 0, {1, 1}}, {w, h}, {0.5f, 0.5f}, {0, 0, 0, fade});
}

}  // namespace sparkroll

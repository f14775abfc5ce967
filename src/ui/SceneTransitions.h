// The soft edges between scenes: each scene starts under black that fades out in a quarter second, and a
// level's first start shows its title ("Something New · 2") that fades in and out by itself. Both are
// drawn over everything on unscaled time and take no input: a load is never delayed, and the player can
// move at once. It lives on the persistent UICache object.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Runtime.h"

namespace sparkroll {

class SceneTransitions : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kTitleIn = 0.3f, kTitleHold = 1.6f, kTitleOut = 0.6f;

  /// The black's opacity now (0..1).
  float FadeAlpha() const;
  /// The title's opacity now (0..1), and its text ("" when none shows).
  float TitleAlpha() const;
  const std::string& Title() const { return title_; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnDraw(engine::DrawList& list) override;

 private:
  void SceneStarted(const engine::SceneInfo& scene);

  engine::Signal<const engine::SceneInfo&>::Handle connection_{};
  bool connected_ = false;
  float since_start_ = 1e9f;
  std::string title_;
  std::string titled_scene_;  // the level whose title showed last: a reload of it shows none
  engine::TextCache title_cache_;
};

/// "World · level" for a catalog level's scene, or "" for any other scene.
std::string LevelTitle(const std::string& scene);

}  // namespace sparkroll

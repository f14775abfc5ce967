// The renderer's tests draw scenes through the headless surface: a scene from JSON on a screen of a
// chosen size, the pixels read back, and two screen-space components the UI's drawing stands in for.
// The screen is put back to 1280 x 720 after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/SurfaceBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

namespace render_test {

/// A screen-space box, as the UI draws them: a plain or sprite quad, maybe clipped to [x, y, w, h].
class ScreenBox : public engine::Component {
 public:
  engine::Vec2 position, size{10, 10};
  engine::Color color;
  std::string sorting_layer = "Default";
  int sorting_order = 0;
  engine::SpriteRef sprite;
  bool preserve_aspect = false;
  std::vector<float> clip;
  void OnDraw(engine::DrawList& list) override {
    list.SetSort(engine::DrawSpace::kScreen, engine::SortingLayers::IndexOf(sorting_layer), sorting_order);
    if (clip.size() == 4) list.SetClip({clip[0], clip[1], clip[2], clip[3]});
    list.Quad(sprite ? &sprite : nullptr, engine::Pose2D{position}, size, {0, 0}, color);
    list.Items().back().preserve_aspect = preserve_aspect;
  }
};

/// A screen-space label with its own text cache, as UI texts keep one.
class Label : public engine::Component {
 public:
  std::string text = "Sparkroll";
  engine::Color color{1, 1, 1, 1};
  engine::Rect rect{0, 0, 200, 50};
  void OnDraw(engine::DrawList& list) override {
    list.SetSort(engine::DrawSpace::kScreen, engine::SortingLayers::kDefault, 0);
    list.Text(text, rect, 28, color, engine::TextAlign::kCenter, engine::TextAlign::kCenter, &cache_);
  }

 private:
  engine::TextCache cache_;
};

struct Rgb {
  int r, g, b;
};

class RenderTest : public testing_support::EngineFixture {
 protected:
  ~RenderTest() override { engine::Screen::Set(1280, 720); }

  /// Loads `scene_json` as the scene "S" on a `width`×`height` screen with a headless renderer.
  engine::Renderer& Start(const std::string& scene_json, int width = 200, int height = 100) {
    StartRuntime({{"S", scene_json}});
    rt().GetRegistry()
        .Add<ScreenBox>("ScreenBox")
        .Field("position", &ScreenBox::position)
        .Field("size", &ScreenBox::size)
        .Field("color", &ScreenBox::color)
        .Field("sorting_layer", &ScreenBox::sorting_layer)
        .Field("sorting_order", &ScreenBox::sorting_order)
        .Field("sprite", &ScreenBox::sprite)
        .Field("preserve_aspect", &ScreenBox::preserve_aspect)
        .Field("clip", &ScreenBox::clip);
    rt().GetRegistry().Add<Label>("Label").Field("text", &Label::text).Field("color", &Label::color);
    EXPECT_TRUE(rt().LoadSceneNow("S"));
    engine::Screen::Set(width, height);
    auto renderer = std::make_unique<engine::Renderer>(rt(), engine::CreateSurfaceBackend(), false);
    engine::Renderer& r = *renderer;
    rt().AddSystem(std::move(renderer));
    return r;
  }

  void Draw(engine::Renderer& r) {
    r.DrawFrame();
    ASSERT_TRUE(r.ReadPixels(pixels_, width_, height_));
  }
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  static bool Near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }

  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

/// A world object `name` at `at` with a box ShapeRenderer of `size` filled in `color`; `extra` adds
/// fields to the shape, each with a leading comma.
inline std::string Box(const std::string& name, engine::Vec2 at, engine::Vec2 size, const std::string& color,
                       const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) +
         R"(], "components": [{"type": "ShapeRenderer", "shape": "box", "size": [)" + std::to_string(size.x) +
         "," + std::to_string(size.y) + R"(], "fill_color": ")" + color + "\"" + extra + "}]}";
}

}  // namespace render_test

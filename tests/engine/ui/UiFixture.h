// A runtime with the UI system over one scene, a recording component for bindings to call, and a
// shorthand for fixed rectangles. The screen is 1920 x 1080 unless a test sets it, and is put back after.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace ui_test {

/// What bindings and listeners did, in order.
class Probe : public engine::Component {
 public:
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void Take(int v) { calls.push_back("Take " + std::to_string(v)); }
};

inline void RegisterProbe(engine::Registry& r) {
  r.Add<Probe>("Probe").Operation("Hit", &Probe::Hit).Operation("Take", &Probe::Take);
}

/// A RectTransform anchored at its parent's top-left: `size` at `at`, in reference pixels.
inline std::string Box(float x, float y, float w, float h, float pivot_y = 0.5f) {
  using std::to_string;
  return R"({"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "offset_min": [)" +
         to_string(x) + ", " + to_string(y) + R"(], "offset_max": [)" + to_string(x + w) + ", " +
         to_string(y + h) + R"(], "pivot": [0.5, )" + to_string(pivot_y) + "]}";
}

inline std::string CanvasComponent(int sorting_order = 0) {
  return R"({"type": "Canvas", "reference_resolution": [1920, 1080], "sorting_order": )" +
         std::to_string(sorting_order) + "}";
}

class UiFixture : public testing_support::EngineFixture {
 protected:
  void SetUp() override { engine::Screen::Set(1920, 1080); }
  void TearDown() override { engine::Screen::Set(1280, 720); }

  void Start(const std::string& scene) {
    StartRuntime({{"Ui", scene}});
    RegisterProbe(rt().GetRegistry());
    rt().AddSystem(std::make_unique<engine::UiSystem>(rt()));
    ASSERT_TRUE(rt().LoadSceneNow("Ui"));
    Frames(1);
  }
  engine::UiSystem& ui() { return *rt().GetSystem<engine::UiSystem>(); }
  engine::SceneObject& Obj(const std::string& path) {
    engine::SceneObject* o = rt().Find(path);
    if (!o) ADD_FAILURE() << "no active object " << path;
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Obj(path).GetComponent<T>();
    if (!c) ADD_FAILURE() << path << " lacks the component";
    return *c;
  }
  std::vector<std::string>& Calls() { return Get<Probe>("Target").calls; }
  void Pointer(int id, engine::PointerPhase phase, engine::Vec2 at) {
    rt().GetInput().QueuePointer({id, phase, at});
  }
  /// A down and an up in one frame.
  void Tap(engine::Vec2 down, engine::Vec2 up, int id = 1) {
    Pointer(id, engine::PointerPhase::kDown, down);
    Pointer(id, engine::PointerPhase::kUp, up);
    Frames(1);
  }
  void PressKey(engine::Key key) {
    rt().GetInput().SetKey(key, true);
    Frames(1);
    rt().GetInput().SetKey(key, false);
    Frames(1);
  }
};

}  // namespace ui_test

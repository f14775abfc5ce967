// A line of advice drawn in the world where a move is first needed. Its text follows the device the
// player used last (keys, gamepad or touch) and names the keys and buttons bound now, so a rebound
// key or a picked-up pad changes the hint at once.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/InputBindings.h"
#include "engine/render/DrawList.h"

namespace sparkroll {

/// The device a hint speaks to.
enum class HintDevice { kKeys, kPad, kTouch };

class Hint : public engine::Component {
 public:
  std::string move = "roll";   // "roll", "jump", "checkpoint" or "pad"
  engine::Vec2 size{7, 1.2f};  // the text box in world units, centred on the object
  float font_size = 0.42f;     // world units
  engine::Color color{1, 1, 1, 0.85f};
  std::string sorting_layer = "Default";
  int sorting_order = 20;

  /// The text for `device` under the bindings in use.
  std::string TextFor(HintDevice device) const;
  /// What the hint shows now.
  const std::string& Text() const { return text_; }
  /// The device the hint currently speaks to.
  HintDevice Device() const { return device_; }

  void OnFrame() override;
  void OnDraw(engine::DrawList& list) override;

 private:
  HintDevice device_ = HintDevice::kKeys;
  engine::InputBindings bindings_;
  std::string text_;
  engine::TextCache cache_;
  engine::SortingLayerCache layer_;
};

}  // namespace sparkroll

// A UI text label, drawn with the UI font and cached until its text, size or colour changes.
#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Text : public UiGraphic {
 public:
  std::string text;
  float font_size = 36;  // reference pixels
  Color color{1, 1, 1, 1};
  TextAlign align_h = TextAlign::kCenter;
  TextAlign align_v = TextAlign::kCenter;
  bool raycast_target = false;

  /// The text inside its rectangle, at font_size times the canvas scale.
  void OnDraw(DrawList& list) override;
  int HitLayer() const override { return raycast_target ? 1 : -1; }

 private:
  TextCache cache_;
};

}  // namespace engine

// A UI text label, drawn with the UI font and cached until its text, size or colour changes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class Text : public Component {
 public:
  std::string text;
  float font_size = 36;  // reference pixels
  Color color{1, 1, 1, 1};
  TextAlign align_h = TextAlign::kCenter;
  TextAlign align_v = TextAlign::kCenter;
  bool raycast_target = false;

  void OnDraw(DrawList& list) override;

 private:
  TextCache cache_;
};

}  // namespace engine

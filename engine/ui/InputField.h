// An editable (or read-only) text field; select-all and copy work in both modes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine {

class InputField : public Component {
 public:
  std::string text;
  bool read_only = false;
  float font_size = 28;
  Color color{1, 1, 1, 1};
  Color background{0, 0, 0, 0.5f};
  bool multi_line = true;

  bool IsFocused() const { return focused_; }
  void OnDraw(DrawList& list) override;

 private:
  friend class UiSystem;
  bool focused_ = false;
  TextCache cache_;
};

}  // namespace engine

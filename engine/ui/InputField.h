// An editable (or read-only) text field; select-all and copy work in both modes. A pointer press
// focuses it; the UI system then feeds it the typed text. The selection is all or nothing, and the
// caret always sits at the end: typing replaces a selection, Backspace removes it or the last character.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class InputField : public UiGraphic {
 public:
  std::string text;
  bool read_only = false;
  float font_size = 28;
  Color color{1, 1, 1, 1};
  Color background{0, 0, 0, 0.5f};
  bool multi_line = true;

  static constexpr float kPadding = 8;  // reference pixels between the frame and the text

  bool IsFocused() const { return focused_; }
  /// Selects the whole text (Ctrl+A); read-only fields too.
  void SelectAll() { selected_ = true; }
  /// Something is selected: a later typed character replaces it, a copy takes it.
  bool HasSelection() const { return selected_ && !text.empty(); }
  /// What a copy puts on the clipboard: the selected text, or nothing.
  std::string SelectedText() const { return HasSelection() ? text : std::string(); }
  /// Background, selection, a frame while focused, then the text clipped to the field.
  void OnDraw(DrawList& list) override;
  int HitLayer() const override { return 0; }

 private:
  friend class UiSystem;
  void SetFocused(bool focused);
  /// Typing; nothing happens in a read-only field.
  void Insert(std::string_view typed);
  void Backspace();

  bool focused_ = false;
  bool selected_ = false;
  TextCache cache_;
};

}  // namespace engine

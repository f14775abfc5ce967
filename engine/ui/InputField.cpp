/*
 * Edits a plain string at its end and draws it in layers. Insert and Backspace both look at the
 * all-or-nothing selection first, and both leave a read-only field unchanged. OnDraw works in
 * screen pixels, so reference sizes are multiplied by the placement's scale.
 */
#include "engine/ui/InputField.h"

namespace engine {
namespace {

constexpr Color kSelection{0.25f, 0.45f, 0.9f, 0.45f};

}  // namespace

void InputField::SetFocused(bool focused) {
  focused_ = focused;
  if (!focused) selected_ = false;
}

void InputField::Insert(std::string_view typed) {
  if (read_only || typed.empty()) return;
  if (selected_) text.clear(), selected_ = false;
  for (char c : typed)
    if (c != '\n' || multi_line) text += c;
}

void InputField::Backspace() {
  if (read_only) return;
  if (selected_) {
    text.clear(), selected_ = false;
    return;
  }
  // Remove one whole UTF-8 character: continuation bytes are 10xxxxxx.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  // Drops the lead byte, or a plain ASCII character. For the bytes C3 A9 the loop above takes A9
  // and this takes C3.
  if (!text.empty()) text.pop_back();
}

void InputField::OnDraw(DrawList& list) {
  UiPlacement placed;
  if (!BeginDraw(list, 0, placed)) return;
  const Rect r = placed.rect;
  Pose2D corner;
  corner.position = {r.x, r.y};
  if (background.a > 0) list.Quad(nullptr, corner, {r.w, r.h}, {0, 0}, background);
  const float pad = kPadding * placed.scale;
  const Rect inner{r.x + pad, r.y + pad, r.w - 2 * pad, r.h - 2 * pad};
  if (HasSelection()) {
    Pose2D at;
    at.position = {inner.x, inner.y};
    list.Quad(nullptr, at, {inner.w, inner.h}, {0, 0}, kSelection);
  }
  // Drawn before the clip is narrowed to the field, so the frame is not subject to that clip.
  if (focused_)
    list.Polygon({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, color, false,
                 2 * placed.scale);
  if (text.empty()) return;
  // A long text stays inside the field.
  list.SetClip(placed.clipped ? Intersect(placed.clip, r) : r);
  list.Text(text, inner, font_size * placed.scale, color, TextAlign::kStart,
            multi_line ? TextAlign::kStart : TextAlign::kCenter, &cache_);
}

}  // namespace engine

/*
 * Describes the UI components to the registry: a name for each type, then strings paired with its
 * data members and methods. The strings are independent of the C++ identifiers, so renaming a
 * member does not change its string, while editing a string breaks the match with data written
 * under the old one. Bindings and trigger entries have codecs of their own, declared in
 * UiCodecs.h, which must be seen before the fields that use them.
 */
#include "engine/ui/Register.h"

#include "engine/core/Registry.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/CachedLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Modal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCodecs.h"

namespace engine {

void RegisterUiComponents(Registry& registry) {
  // Size is no field of its own; it follows from the offsets, -50 and 50 giving 100.
  registry.Add<RectTransform>("RectTransform")
      .Field("anchor_min", &RectTransform::anchor_min)
      .Field("anchor_max", &RectTransform::anchor_max)
      .Field("offset_min", &RectTransform::offset_min)
      .Field("offset_max", &RectTransform::offset_max)
      .Field("pivot", &RectTransform::pivot);
  registry.Add<Canvas>("Canvas")
      .Field("reference_resolution", &Canvas::reference_resolution)
      .Field("match", &Canvas::match)
      .Field("sorting_order", &Canvas::sorting_order);
  registry.Add<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("raycast_target", &Image::raycast_target)
      .Field("preserve_aspect", &Image::preserve_aspect);
  registry.Add<Text>("Text")
      .Field("text", &Text::text)
      .Field("font_size", &Text::font_size)
      .Field("color", &Text::color)
      .Field("align_h", &Text::align_h)
      .Field("align_v", &Text::align_v)
      .Field("raycast_target", &Text::raycast_target);
  // The pressed and highlighted flags are left out, since UiSystem sets them from live input.
  registry.Add<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("on_click", &Button::on_click)
      .Field("normal_color", &Button::normal_color)
      .Field("pressed_color", &Button::pressed_color)
      .Field("disabled_color", &Button::disabled_color)
      .Field("highlighted_color", &Button::highlighted_color)
      .Field("highlighted_ink", &Button::highlighted_ink)
      .Field("nav_first", &Button::nav_first)
      .Operation("Click", &Button::Click);
  // Has no fields: its presence on an object is all that navigation looks for.
  registry.Add<Modal>("Modal");
  registry.Add<CachedLayer>("CachedLayer");
  registry.Add<EventTrigger>("EventTrigger").Field("triggers", &EventTrigger::triggers);
  // Focus and selection are run-time state and stay out.
  registry.Add<InputField>("InputField")
      .Field("text", &InputField::text)
      .Field("read_only", &InputField::read_only)
      .Field("font_size", &InputField::font_size)
      .Field("color", &InputField::color)
      .Field("background", &InputField::background)
      .Field("multi_line", &InputField::multi_line)
      .Operation("SelectAll", &InputField::SelectAll);
  // A changed field takes effect at the next late frame; the Layout operation applies it at once.
  registry.Add<GridLayoutGroup>("GridLayoutGroup")
      .Field("cell_size", &GridLayoutGroup::cell_size)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("padding", &GridLayoutGroup::padding)
      .Field("constraint_count", &GridLayoutGroup::constraint_count)
      .Field("fit_content_height", &GridLayoutGroup::fit_content_height)
      .Operation("Layout", &GridLayoutGroup::Layout);
  // ScrollRect stores no scroll position, so it is set through an operation instead of a field.
  registry.Add<ScrollRect>("ScrollRect")
      .Field("viewport", &ScrollRect::viewport)
      .Field("content", &ScrollRect::content)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("wheel_step", &ScrollRect::wheel_step)
      .Operation("SetNormalizedPosition", &ScrollRect::SetNormalizedPosition);
}

}  // namespace engine

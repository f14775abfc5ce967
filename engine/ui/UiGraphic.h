// The base of the UI elements that draw (Image, Text, InputField). Drawing needs each element's
// placement; the canvas's own OnDraw places its whole tree in one pass and hands each element its
// placement for that frame's drawing, so an element's OnDraw need not walk the tree. An element drawn
// without that pass (a renderer that reaches it first, a test) places itself alone, with equal results.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTree.h"

namespace engine {

class DrawList;

class UiGraphic : public Component {
 public:
  /// -1 when pointer events pass through it; else its drawing layer (0 pictures, 1 texts), which
  /// orders hits on one object as drawing does.
  virtual int HitLayer() const = 0;

 protected:
  /// Sets the list's sorting key (the canvas's sorting order, then the drawing index; `layer` 1 draws
  /// a text over a picture of the same object) and clip. False when nothing is to be drawn: not under
  /// an enabled canvas, or wholly outside its viewport.
  bool BeginDraw(DrawList& list, int layer, UiPlacement& out) const;

 private:
  friend class Canvas;
  mutable UiPlacement stamped_;
  mutable int64_t stamp_frame_ = -1;
  mutable uint64_t stamp_pass_ = 0;
  mutable Ref<Canvas> stamp_canvas_;
};

}  // namespace engine

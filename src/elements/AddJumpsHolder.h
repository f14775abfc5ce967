// The jump-capacity pickup: the ball passing through it can hold one more jump. The pickup is only
// deactivated and its position recorded with GameManager, so that after a checkpoint continue (which
// keeps the raised capacity) the pickup found again at that position is hidden too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace sparkroll {

class AddJumpsHolder : public engine::Component {
 public:
  /// The pickup effect, created where the pickup was.
  engine::TemplateRef ps;

  /// Ball only: "AddJumpsHolder" 1 to the ball, the position recorded, the effect, then deactivated.
  void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace sparkroll

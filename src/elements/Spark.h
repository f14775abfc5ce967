// A spark to collect: touched by the ball it adds `sparks` to the level's count, leaves its pickup
// effect behind and disappears; a continue's reload hides it again. Its object carries the tag
// "Spark" (the sparks bar counts those) and a trigger area.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace sparkroll {

class Spark : public engine::Component {
 public:
  /// Sparks this pickup is worth.
  int32_t sparks = 1;
  /// The pickup effect, created where the spark was.
  engine::TemplateRef ps;

  /// Only the ball collects a spark.
  void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace sparkroll

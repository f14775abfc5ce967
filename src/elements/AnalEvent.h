// A secret spot of a level: the first time the ball enters its trigger area in a scene load it
// reports "secret_found" with its `label` and the level time to the engine analytics service. An
// area left unlabelled reports under a label made of the scene, its build index and the position.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sparkroll {

class GameManager;

class AnalEvent : public engine::Component {
 public:
  /// Reported as "secret_name"; the fallback label when left empty.
  std::string label;
  /// Reported already in this scene load.
  bool is_triggered = false;
  /// The "GameManager" object's manager, looked up at the first frame.
  engine::Ref<GameManager> game_manager;

  /// Resets the flag, finds the manager and fills in a missing label (with two log lines).
  void OnFirstFrame() override;
  /// Ball only, once: sends "secret_found".
  void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace sparkroll

// The bootstrap that every scene reached on its own carries ("Start" and every level scene, on the
// object named "Loader"): its creation hook creates each manager that has no live instance yet, in a
// fixed order, from its template, and names the new object after the manager's class. The level
// preparation also reads the ball and spark-icon templates from here.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace sparkroll {

class Loader : public engine::Component {
 public:
  engine::TemplateRef gameManager;
  engine::TemplateRef adsManager;
  engine::TemplateRef soundManager;
  /// The music player, with the interface sounds on its object.
  engine::TemplateRef musicPlayer;
  engine::TemplateRef dataManager;
  engine::TemplateRef uICache;
  engine::TemplateRef notificationManager;
  /// The ball, instantiated by the level preparation.
  engine::TemplateRef player;
  /// One icon of the in-level sparks bar.
  engine::TemplateRef spark;

  /// Creates the missing managers; each manager's own creation hook has run before the next is tested.
  void OnCreate() override;
};

}  // namespace sparkroll

// A revealer: after `collidesTarget` touches by the ball it destroys the objects of `hideList` and
// then shows those of `showList` one by one, each announced by a `ps` effect `showDelay` seconds
// before it appears; the shower's own `psSelf` effect plays over the whole reveal. Every touch from
// the target on goes off again (reveals may overlap) until the shower's object is destroyed at the
// end of a reveal (`destroyAfterShow`). Waits run on game time.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/TemplateRef.h"

namespace engine {
class Registry;
}

namespace sparkroll {

class Shower : public engine::Component {
 public:
  /// Destroy the shower's object when a reveal is over.
  bool destroyAfterShow = true;
  /// Touches by the ball so far; 0 at the first frame.
  int collides = 0;
  /// Touches needed to set it off.
  int collidesTarget = 1;
  /// Seconds between an object's effect and its appearance; half of it again before the next one.
  float showDelay = 0.35f;
  /// Effect played at each object as it is revealed.
  engine::TemplateRef ps;
  /// Effect played at the shower when it goes off; its duration is set to outlast the reveal.
  engine::TemplateRef psSelf;
  /// Destroyed when it goes off.
  std::vector<engine::Ref<engine::SceneObject>> hideList;
  /// Hidden at the first frame, revealed in list order.
  std::vector<engine::Ref<engine::SceneObject>> showList;

  /// The reveal: effect, wait, show, half a wait, for each object in order; then the shower may go.
  engine::Sequence ShowAllObjects();

  /// Hides every object of `showList`.
  void OnFirstFrame() override;
  /// Ball only: counts the touch and goes off from the target on.
  void OnTriggerEnter(engine::Collider2D& other) override;

 private:
  friend void RegisterLevelElements(engine::Registry& registry);

  void HideAllObjects();
};

}  // namespace sparkroll

/*
 * Asks SaveSystem for its trouble each frame and rewrites the Text only when the answer differs
 * from the one shown.
 */
#include "src/ui/SaveNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace sparkroll {
namespace {

const char* NoticeText(SaveTrouble trouble) {
  switch (trouble) {
    case SaveTrouble::kNotRead:
      return "Your progress could not be read. It is left as it was, and nothing you do now is saved.";
    case SaveTrouble::kNotWritten:
      return "Your progress could not be saved. The game keeps trying; until then it is kept only while "
             "the game runs.";
    case SaveTrouble::kNone:
      break;
  }
  return "";
}

}  // namespace

void SaveNotice::OnFrame() {
  const SaveTrouble trouble = SaveSystem::Trouble();
  // `shown_` starts as kNone, so without `shown_once_` a first frame with no trouble would leave
  // the authored text standing instead of emptying it.
  if (shown_once_ && trouble == shown_) return;
  auto* text = Owner().GetComponent<engine::Text>();
  if (!text) return;
  // Recorded only once a Text was found, so a missing one is looked for again next frame.
  shown_once_ = true;
  shown_ = trouble;
  text->text = NoticeText(trouble);
}

}  // namespace sparkroll

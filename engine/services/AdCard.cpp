/*
 * Counts down each frame and reports the outcome through a one-shot callback. OnFrame and Skip
 * both end in End, so whichever comes first decides the result. Without a callback, before one is
 * set or after the end, the countdown stands still.
 */
#include "engine/services/AdCard.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace engine {

void AdCard::OnCreate() {
  remaining_ = seconds;
  ShowRemaining();
}

void AdCard::OnFrame() {
  if (!on_end_) return;
  remaining_ -= Time::UnscaledDelta();
  if (remaining_ <= 0) {
    remaining_ = 0;
    ShowRemaining();
    End(ShowResult::kFinished);
    return;
  }
  ShowRemaining();
}

void AdCard::Skip() {
  End(ShowResult::kSkipped);
}

void AdCard::End(ShowResult result) {
  // Emptied before the call, so a callback that calls Skip again finds nothing to run.
  auto on_end = std::move(on_end_);
  on_end_ = nullptr;
  if (on_end) on_end(result);
}

void AdCard::ShowRemaining() {
  // Rounded up, so 4.2 seconds left shows 5 and 0 appears only at the end.
  const int whole = static_cast<int>(std::ceil(remaining_));
  if (whole == shown_seconds_ || !countdown_label) return;
  Text* label = countdown_label->GetComponent<Text>();
  if (!label) return;
  shown_seconds_ = whole;
  std::string text = countdown_format;
  if (auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(whole));
  label->text = std::move(text);
}

void RegisterAdCard(Registry& registry) {
  registry.Add<AdCard>("AdCard")
      .Field("seconds", &AdCard::seconds)
      .Field("countdown_label", &AdCard::countdown_label)
      .Field("countdown_format", &AdCard::countdown_format)
      .Operation("Skip", &AdCard::Skip);
}

}  // namespace engine

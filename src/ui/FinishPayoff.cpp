/*
 * Combines the panel, the record banner, the particle bursts, the camera shake and the closing
 * card into one call for each way the finish menu opens. The pieces are independent: where the
 * panel, the ball, the camera or the card is absent, that piece is left out and the others still
 * run.
 */
#include "src/ui/FinishPayoff.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/CameraShake.h"
#include "src/data/DataManager.h"
#include "src/settings/SettingsStore.h"
#include "src/ui/ClosingCard.h"
#include "src/ui/FinishPanel.h"
#include "src/ui/RecordsDisplay.h"

namespace sparkroll {
namespace {

void Present(engine::SceneObject* finish_menu, FinishReason reason, bool can_continue, int stars) {
  if (FinishPanel* panel = FinishPanelOf(finish_menu)) panel->Present(reason, can_continue, stars);
}

void Burst(const char* effect, const engine::SceneObject& ball) {
  engine::Instantiate(engine::TemplateRef{effect}, ball.Position());
}

}  // namespace

void PresentPause(engine::SceneObject* finish_menu, bool can_continue) {
  // An empty improvement, so that a pause announces no new best.
  ShowNewBest(finish_menu, {});
  Present(finish_menu, FinishReason::kPause, can_continue, 0);
}

void PresentDeath(engine::SceneObject* finish_menu, bool can_continue, const engine::SceneObject* ball) {
  Present(finish_menu, FinishReason::kDeath, can_continue, 0);
  if (!ball) return;
  Burst("fx/death_burst", *ball);
  // Comes after the burst on purpose of order: reduced motion drops only the shake, and the burst
  // still plays.
  if (SettingsStore::Current().reduced_motion) return;
  if (engine::SceneObject* camera = engine::Find("CM vcam1"))
    if (auto* shake = camera->GetComponent<engine::CameraShake>())
      shake->Shake(kDeathShakeSeconds, kDeathShakeAmplitude);
}

void PresentWin(engine::SceneObject* finish_menu, bool can_continue, int stars, RecordImprovement improved,
                const engine::SceneObject* ball, bool closing) {
  ShowNewBest(finish_menu, improved);
  Present(finish_menu, FinishReason::kWin, can_continue, stars);
  if (ball) Burst("fx/win_burst", *ball);
  // The totals are counted only when the win closes the catalog and the menu has a card to show
  // them.
  if (ClosingCard* card = closing ? ClosingCardOf(finish_menu) : nullptr) card->Open(CountCatalogTotals());
}

}  // namespace sparkroll

// The closing card: after a win of the catalog's last level it opens over the finish menu with what the
// whole game came to (levels finished, stars, the saved spark total) and a thank-you. Its OK button,
// Escape or the gamepad's East button close it; the finish menu under it keeps its buttons, so NEXT
// still goes where it always goes (back to the first level). It sits on the finish menu's "closing"
// child, which the scene leaves hidden, with the texts "title" and "totals".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "src/data/DataManager.h"

namespace engine {
class SceneObject;
}

namespace sparkroll {

/// The card's heading and its totals line for `totals`.
std::string ClosingTitle(const CatalogTotals& totals);
std::string ClosingTotalsText(const CatalogTotals& totals);

class ClosingCard : public engine::Component {
 public:
  /// Shows the card with `totals`.
  void Open(const CatalogTotals& totals);
  /// Hides the card; its OK button binds it.
  void Close();
  /// While open: Escape or the gamepad's East button closes the card.
  void OnFrame() override;
};

/// The closing card of `finish_menu`, when it has one.
ClosingCard* ClosingCardOf(engine::SceneObject* finish_menu);

}  // namespace sparkroll

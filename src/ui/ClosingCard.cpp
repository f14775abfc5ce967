/*
 * Turns the catalog totals into two texts and shows them on the component's own object. Open
 * writes both texts before it activates the object, and OnFrame ends in the same Close as the
 * button.
 */
#include "src/ui/ClosingCard.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "src/ui/ChildParts.h"

namespace sparkroll {
namespace {

constexpr int kStarsPerLevel = 3;

}  // namespace

std::string ClosingTitle(const CatalogTotals& totals) {
  // The last level can be won with earlier ones unfinished: 19 of 20 still gives the second
  // heading.
  return totals.finished == totals.levels ? "ALL WORLDS FINISHED!" : "THE LAST LEVEL, DONE!";
}

// With 12 of 20 levels finished, 30 stars and 400 sparks, the lines read "Levels: 12 / 20",
// "Stars: 30 / 60" and "Sparks: 400".
std::string ClosingTotalsText(const CatalogTotals& totals) {
  return "Levels: " + std::to_string(totals.finished) + " / " + std::to_string(totals.levels) +
         "\nStars: " + std::to_string(totals.stars) + " / " + std::to_string(kStarsPerLevel * totals.levels) +
         "\nSparks: " + std::to_string(totals.sparks);
}

void ClosingCard::Open(const CatalogTotals& totals) {
  SetChildText(Owner(), "title", ClosingTitle(totals));
  SetChildText(Owner(), "totals", ClosingTotalsText(totals));
  Owner().SetActive(true);
}

void ClosingCard::Close() {
  Owner().SetActive(false);
}

void ClosingCard::OnFrame() {
  const engine::Input& input = engine::Runtime::Current().GetInput();
  if (input.GetKeyDown(engine::Key::kEscape) || input.GetPadButtonDown(engine::PadButton::kEast)) Close();
}

ClosingCard* ClosingCardOf(engine::SceneObject* finish_menu) {
  engine::SceneObject* card = finish_menu ? finish_menu->FindChild("closing") : nullptr;
  return card ? card->GetComponent<ClosingCard>() : nullptr;
}

}  // namespace sparkroll

#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace Quillon {

class AwardCard;
class MergeManager;

// The card award: a dimmed screen on which the award's cards (one to three, at most one
// per empty slot) are revealed one after another and fly into the board. The purchase
// count rises at once by what the cards are worth in bought cards.
class AwardChest : public platform::Component {
 public:
  static constexpr float kRevealStep = 0.25f;  // between one card's reveal and the next

  MergeManager* mergeManager = nullptr;
  std::vector<AwardCard*> cards;  // at least three: an award holds up to three cards
  float spacing = 40;
  std::vector<AwardCard*> activeCards;  // revealed or flying, not yet landed

  void Show();
  void CardDidLocate(AwardCard& card);

  // What cards of `levels` are worth in bought cards of the purchase level.
  static int PurchaseWorth(const std::vector<int>& levels, int purchaseCardLevel);
};

}  // namespace Quillon

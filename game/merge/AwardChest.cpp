/*
 * Lays the awarded cards out in a row, starts their reveals one step apart and hides the screen
 * once the last has finished. Show enters each card in activeCards, and the card's call to
 * CardDidLocate takes it out again. Show also raises the purchase count itself, without waiting
 * for landings.
 */
#include "game/merge/AwardChest.h"

#include <algorithm>
#include <cstddef>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/AwardCard.h"
#include "game/merge/Economy.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

// Each level above the purchase level doubles a card's worth, and cards below it add nothing: at
// purchase level 3, levels 5, 3 and 2 give 4 + 1 + 0 = 5.
int AwardChest::PurchaseWorth(const std::vector<int>& levels, int purchaseCardLevel) {
  int worth = 0;
  for (int level : levels)
    if (level >= purchaseCardLevel) worth += 1 << (level - purchaseCardLevel);
  return worth;
}

void AwardChest::Show() {
  const Gamification* game = Gamification::Instance();
  if (!game || cards.empty()) return;
  gameObject().SetActive(true);
  for (AwardCard* card : cards) card->gameObject().SetActive(false);

  std::vector<int> levels = Economy::cardRewardFormation();
  if (levels.size() > cards.size()) levels.resize(cards.size());
  if (levels.empty()) {
    // No empty slot, no card: there is nothing to reveal.
    platform::Log::Warning("card award: no empty slot to award a card into");
    gameObject().SetActive(false);
    return;
  }

  platform::RectTransform& first = platform::RectOf(cards.front()->gameObject());
  const float w = first.sizeDelta().x;
  const float y = first.anchoredPosition().y;
  const auto n = static_cast<float>(levels.size());
  for (std::size_t k = 0; k < levels.size(); ++k) {
    AwardCard& card = *cards[k];
    card.chest = this;
    platform::RectTransform& rect = platform::RectOf(card.gameObject());
    // Centres the row on x = 0: three cards 100 wide with spacing 40 span 380, so they sit at
    // -140, 0 and 140.
    rect.setAnchoredPosition({w * 0.5f - (w * n + spacing * (n - 1)) * 0.5f + (w + spacing) * static_cast<float>(k), y});
    // An earlier flight leaves the card shrunk.
    rect.setLocalScale(glm::vec3(1.0f));
    card.setLevel(levels[k]);
    activeCards.push_back(&card);
    StartCoroutine(card.Show(kRevealStep * static_cast<float>(k)));
  }

  const int worth = PurchaseWorth(levels, game->purchaseCardLevel());
  if (worth != 0) Economy::setPurchaseCount(Economy::purchaseCount() + worth);
}

void AwardChest::CardDidLocate(AwardCard& card) {
  activeCards.erase(std::remove(activeCards.begin(), activeCards.end(), &card), activeCards.end());
  if (activeCards.empty()) gameObject().SetActive(false);
}

}  // namespace Quillon

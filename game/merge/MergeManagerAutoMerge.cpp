/*
 * Merges equal cards one pair after another until none is left. Each step picks a pair from the
 * formation, writes the result into it at once and sends the floating dragSlot from the right card
 * to the left one. When that move lands, the board is redrawn from the formation and stored, and a
 * delayed call starts the next step. The step that finds no pair pays the gems for the counted
 * merges in one sum and lifts the tap blocker.
 */
#include <cstddef>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "game/ui/EarningCollector.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"

namespace Quillon {

namespace {

struct Pair {
  int left = -1;
  int right = -1;
};

// The first two equal cards in board order: each card from the left looks for its
// nearest equal card to the right; cards at the top level have nothing to merge into.
Pair FirstMergeablePair(const std::vector<int>& formation, int maxLevel) {
  // For 3, 1, 2, 1, 3 with a higher top level this gives slots 0 and 4: the leftmost card with a
  // partner wins, even though the two 1s lie closer.
  for (std::size_t i = 0; i < formation.size(); ++i) {
    const int level = formation[i];
    if (level < 1 || level >= maxLevel) continue;
    for (std::size_t k = i + 1; k < formation.size(); ++k)
      if (formation[k] == level) return {static_cast<int>(i), static_cast<int>(k)};
  }
  return {};
}
}  // namespace

bool MergeManager::AutoMerge() {
  Gamification* game = Gamification::Instance();
  if (!game) return false;
  // Sent on every step, but lifted only by the one that finds nothing to merge, so taps stay
  // blocked between the moves.
  if (EventManager* bus = Bus()) bus->SendEvent(GameEventType::ActivateTapBlocker);

  const Pair pair = FirstMergeablePair(game->formation(), game->maxCharacterLevel());
  MergeSlot* left = pair.left >= 0 ? SlotAt(pair.left) : nullptr;
  MergeSlot* right = pair.right >= 0 ? SlotAt(pair.right) : nullptr;
  if (left && right && dragSlot) {
    const int level = game->formation()[static_cast<std::size_t>(pair.left)];
    // The right card leaves its slot and appears on dragSlot at the same place, so it seems to be
    // lifted off.
    right->setLevel(kEmptySlot);
    dragSlot->setLevel(level);
    dragSlot->gameObject().SetActive(true);
    dragSlot->rect().setAnchoredPosition(right->rect().anchoredPosition());
    // Written without storing: the move's completion saves the formation as it lands.
    std::vector<int> formation = game->formation();
    // Two cards of level 2 become a 3 on the left and an empty slot on the right. The left widget
    // keeps showing 2 until the floating card lands.
    formation[static_cast<std::size_t>(pair.left)] = level + 1;
    formation[static_cast<std::size_t>(pair.right)] = kEmptySlot;
    game->setFormation(std::move(formation));
    MoveCard(*right, *left);
    ++autoMergeCount;
    lastAutoMergeSlotPos = glm::vec3(left->rect().position(), 0);
    return true;
  }

  // Three merges at 2 gems each pay 6 here, flying from the last merged slot; a count of 0 pays
  // nothing.
  const int gems = autoMergeCount * game->GetMergeGemEarning();
  if (gems >= 1 && earningCollector) earningCollector->ProcessEarning(gems, 1, glm::vec2(lastAutoMergeSlotPos));
  if (EventManager* bus = Bus()) bus->SendEvent(GameEventType::DeactivateTapBlocker);
  UpdatePurchaseButton();
  return false;
}

void MergeManager::MoveCard(MergeSlot& from, MergeSlot& to) {
  // Two moves at once would both steer the one floating card.
  moveTween_.Kill();
  const glm::vec2 start = from.rect().anchoredPosition();
  const glm::vec2 end = to.rect().anchoredPosition();
  moveTween_ = platform::Tween::Value(start, end, kMoveCardSeconds, [this](const glm::vec2& pos) { MoveCardHandler(pos); })
                   .SetLink(gameObject())
                   .OnComplete([this, end] { MoveCardCompleteHandler(end); });
}

void MergeManager::MoveCardHandler(glm::vec2 pos) {
  if (dragSlot) dragSlot->rect().setAnchoredPosition(pos);
}

void MergeManager::MoveCardCompleteHandler(glm::vec2 /*targetSlotPos*/) {
  if (dragSlot) dragSlot->gameObject().SetActive(false);
  StopAlertingSlots();
  // Draws the merged level that AutoMerge had already written to the formation.
  UpdateFormation(false);
  if (Gamification* game = Gamification::Instance()) game->SaveFormation();
  characterRoutine_ = StartCoroutine(UpdateCharacter(true));
  if (EventManager* bus = Bus()) bus->SendEvent(SoundEventType::CardMerge);
  platform::Tween::DelayedCall(kAutoMergeStepDelay, [this] { AutoMerge(); }).SetLink(gameObject());
}

}  // namespace Quillon

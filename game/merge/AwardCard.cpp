/*
 * Takes one awarded card from its reveal to its place on the board. Show waits out its delay and
 * starts the clip, whose end event leads to Locate; that reserves an empty slot and starts the
 * flight, and DidLocateCard then writes the level into the formation and reports to the chest.
 * targetSlotIndex carries the slot between those two steps, with -1 for no place. setLevel must
 * run before landing, since level_ is what gets written.
 */
#include "game/merge/AwardCard.h"

#include <string>

#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/AwardChest.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "game/merge/SlotState.h"
#include "game/ui/CharacterPortrait.h"
#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

void AwardCard::setLevel(int value) {
  level_ = value;
  if (avatar) avatar->setSprite(CharacterPortrait::Sprite(value));
  const Gamification* game = Gamification::Instance();
  if (nameTxt) nameTxt->setText(game ? game->GetCharacterName(value) : "");
  if (levelTxt) levelTxt->setText("LEVEL " + std::to_string(value));
}

platform::Routine AwardCard::Show(float delay) {
  if (anim) anim->Rewind(kRevealClip);
  co_await platform::WaitForSeconds(delay);
  gameObject().SetActive(true);
  if (anim) anim->Play(kRevealClip);
  if (EventManager* bus = EventManager::Instance()) bus->SendEvent(SoundEventType::CardDrop);
  // Without a reveal to wait for, the card leaves at once.
  if (!anim) Locate();
}

void AwardCard::AnimationEvent(const std::string& type) {
  if (type == kRevealEndEvent) Locate();
}

void AwardCard::Locate() {
  Gamification* game = Gamification::Instance();
  targetSlotIndex = game ? game->GetEmptySlot() : -1;
  MergeManager* board = chest ? chest->mergeManager : nullptr;
  // Null for a full board as well as for a missing game, chest or board, so beyond the check below
  // game is known to be set.
  MergeSlot* slot = board && targetSlotIndex >= 0 ? board->SlotAt(targetSlotIndex) : nullptr;
  if (!slot) {
    // The award was sized to the empty slots; a slot taken meanwhile leaves this card
    // without a place, and it is dropped rather than overwriting a card.
    platform::Log::Warning("award card: no empty slot for a level-", level_, " card");
    // With -1, DidLocateCard skips the formation and only hides the card and reports to the chest.
    targetSlotIndex = -1;
    DidLocateCard();
    return;
  }
  // Held for this card: the slot still looks empty, and the next card looks further on.
  game->UpdateFormation(targetSlotIndex, kReservedSlot);

  platform::RectTransform& rect = platform::RectOf(gameObject());
  const glm::vec2 from = rect.position();
  const glm::vec2 to = slot->rect().position() - glm::vec2(0, kLandingDrop);
  moveTween_ = platform::Tween::Value(from, to, kLocateSeconds, [&rect](const glm::vec2& pos) { rect.setPosition(pos); })
                   .SetEase(platform::Ease::Linear)
                   .SetLink(gameObject())
                   .OnComplete([this] { DidLocateCard(); });
  scaleTween_ = platform::Tween::Scale(transform(), glm::vec3(kLocatedScale, kLocatedScale, 1), kLocateSeconds)
                    .SetEase(platform::Ease::Linear);
}

void AwardCard::DidLocateCard() {
  gameObject().SetActive(false);
  Gamification* game = Gamification::Instance();
  MergeManager* board = chest ? chest->mergeManager : nullptr;
  if (game && targetSlotIndex >= 0) {
    // Replaces the reservation with the real level; the board is updated afterwards so that it
    // works from the new value.
    game->UpdateFormation(targetSlotIndex, level_);
    if (board) board->UpdateSlotsWithFormation();
    if (EventManager* bus = EventManager::Instance()) bus->SendEvent(SoundEventType::CardMerge);
  }
  // Dropped cards report too, or the chest would keep waiting for them and its screen would stay
  // up.
  if (chest) chest->CardDidLocate(*this);
}

}  // namespace Quillon

// The board's buying controls and what they point out: which of them shows and can be
// pressed, the pair to merge when nothing else can be done, cards below the bought
// level, and the hints of the merge tutorial.
#include <algorithm>
#include <functional>
#include <vector>

#include "game/config/Config.h"
#include "game/core/Currency.h"
#include "game/core/Gamification.h"
#include "game/merge/AutoMerge.h"
#include "game/merge/Economy.h"
#include "game/merge/MergeManager.h"
#include "game/merge/MergeSlot.h"
#include "game/services/Analytics.h"
#include "game/services/RewardVideo.h"
#include "game/ui/AnimationController.h"
#include "game/ui/CharacterPortrait.h"
#include "game/util/Shown.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
// Looks at the object's own switch and not at its parents, so a button counts as shown even while
// the whole screen is hidden.
bool Shown(const platform::Component* component) { return component && component->gameObject().activeSelf(); }
bool Interactable(const platform::Button* button) { return button && button->interactable(); }
void SetInteractable(platform::Button* button, bool on) {
  if (button) button->setInteractable(on);
}
}  // namespace

// A card credit is used before gold. With neither, nothing is bought, yet the controls and slots
// are still refreshed.
void MergeManager::AddCard() {
  Gamification* game = Gamification::Instance();
  if (!game) return;
  if (game->card() > 0)
    game->PurchaseCard(Currency::Card);
  else if (game->canAffordCard())
    game->PurchaseCard(Currency::Gold);
  UpdatePurchaseButton();
  UpdateSlotsWithFormation();
}

// Chooses which buying control shows, in this order: a waiting deck card, gold, a ticket, a video.
// The conditions exclude one another, so a player without deck card or gold but with a ticket sees
// the ticket button alone.
void MergeManager::UpdatePurchaseButton() {
  const Gamification* game = Gamification::Instance();
  if (!game) return;
  // The game has no switch that turns rewarded videos off: the video button stands in
  // whenever neither gold nor a waiting card buys the next one.
  constexpr bool rewardVideosOn = true;
  const bool deck = Config::dailyRewardsEnabled() && !game->cardDeck().empty();
  const bool afford = game->canAffordCard();
  const bool either = deck || afford;
  const bool emptySlot = game->hasEmptySlot();
  const bool ticket = Config::hasTicket();
  const bool videoReady = RewardVideo::isAvailable();

  SetShown(purchaseBtn, !deck && (afford || !rewardVideosOn));
  SetShown(claimBtn, deck);
  if (deck && claimBtnAvatar) claimBtnAvatar->setSprite(CharacterPortrait::Sprite(game->cardDeck().front()));
  // Has to follow the lines that show or hide the purchase button, because the first hint depends
  // on whether it is visible.
  CheckTutorial();
  SetShown(purchaseTicketBtn, !either && ticket);
  SetShown(purchaseRvBtn, !either && !ticket);

  SetInteractable(purchaseRvBtn, emptySlot && videoReady);
  SetInteractable(claimBtn, emptySlot);
  SetInteractable(purchaseTicketBtn, emptySlot && ticket);
  // Being affordable is not enough: a waiting deck card hides this button, and a full board has no
  // place for the card.
  SetInteractable(purchaseBtn, afford && Shown(purchaseBtn) && emptySlot);

  SetShown(purchaseRVBtnLabel, videoReady);
  SetShown(purchaseRVBtnLoading, !videoReady);
  if (purchaseCostTxt)
    purchaseCostTxt->setText(Utilities::ShortenNumberToThousands(Economy::purchaseCost, Economy::coefficient()));

  const int unlockCost = game->slotUnlockCost();
  // Locked slots carry their own unlock price and buttons, which are brought up to date along with
  // the board's.
  for (MergeSlot* slot : activeSlots) {
    if (slot->state() != SlotState::Locked) continue;
    slot->setUnlockCost(unlockCost);
    slot->UpdatePurchaseButtons();
  }

  if (afford && Interactable(purchaseBtn)) {
    PlayPurchaseAnimations(true);
  } else {
    // The pulse is stopped before the resting scale of 0.9 is set, or its next step would
    // overwrite it.
    PlayPurchaseAnimations(false);
    if (purchaseBtn) purchaseBtn->transform().setLocalScale({0.9f, 0.9f, 1});
  }

  // Each of these buttons needs an empty slot to be pressed, so on a full board the video term
  // already holds and a pair is looked for.
  if (!emptySlot && ((afford && !Interactable(purchaseBtn)) || (deck && !Interactable(claimBtn)) ||
                     (rewardVideosOn && !Interactable(purchaseRvBtn))))
    CheckMergables();
  if (autoMergeBtn) autoMergeBtn->Refresh();
}

void MergeManager::PlayPurchaseAnimations(bool play) {
  if (purchaseBtn) {
    // This runs on every refresh of the controls; a pulse already going is left alone so that it
    // does not jump back to its start.
    if (play && !purchasePulse_.IsActive()) {
      // The button may stand at the resting 0.9, and the pulse should swing between 1 and
      // kPurchasePulseScale.
      purchaseBtn->transform().setLocalScale({1, 1, 1});
      purchasePulse_ = platform::Tween::Scale(purchaseBtn->transform(), kPurchasePulseScale, kPurchasePulseSeconds)
                           .SetLoops(-1, platform::LoopType::Yoyo)
                           .SetEase(platform::Ease::InOutSine)
                           .SetLink(purchaseBtn->gameObject());
    } else if (!play) {
      purchasePulse_.Kill();
    }
  }
  AnimationController* animations = AnimationController::Instance();
  if (!animations) return;
  for (const char* clip : {"PurchaseBtn", "EarningsGold"}) {
    if (play)
      animations->PlayAnimation(clip);
    else
      animations->StopAnimation(clip);
  }
}

// On a full board, points out two equal cards whose merge would free a slot, choosing the highest
// level that has a pair.
void MergeManager::CheckMergables() {
  const Gamification* game = Gamification::Instance();
  if (!game || game->hasEmptySlot()) return;
  const int top = game->maxCharacterLevel();
  std::vector<int> levels;
  for (const int value : game->formation())
    if (value != kLockedSlot && value != top) levels.push_back(value);
  // Sorting puts equal levels side by side, highest first: 2, 4, 2, 4 becomes 4, 4, 2, 2, and the
  // first equal neighbours give 4.
  std::sort(levels.begin(), levels.end(), std::greater<>());
  int pair = 0;
  for (std::size_t i = 1; i < levels.size(); ++i)
    if (levels[i] == levels[i - 1] && levels[i] > 0) {
      pair = levels[i];
      break;
    }
  if (pair == 0) return;
  int pointed = 0;
  for (MergeSlot* slot : activeSlots) {
    if (slot->level() != pair) continue;
    slot->AlertForMerge();
    // With three or more cards of that level only the first two in board order are pointed out.
    if (++pointed == 2) break;
  }
}

void MergeManager::StopAlertingSlots() {
  for (MergeSlot* slot : activeSlots)
    if (slot->isAlertingForMerge) slot->StopAlertingForMerge();
}

void MergeManager::CheckLowLevels() {
  for (MergeSlot* slot : activeSlots) CheckLowlevel(*slot);
}

// Raises a card below the level now being sold to that level: when level 3 is sold, a level 1 card
// becomes a 3. Values below 1 are left alone.
void MergeManager::CheckLowlevel(MergeSlot& mergeSlot) {
  Gamification* game = Gamification::Instance();
  if (!game || mergeSlot.index < 0) return;
  const int level = mergeSlot.level();
  const int bought = game->purchaseCardLevel();
  if (level < 1 || level >= bought) return;
  mergeSlot.setLevel(bought);
  // The widget and the formation are changed together, since a later redraw takes its levels from
  // the formation.
  game->UpdateFormation(mergeSlot.index, bought);
  Analytics::SendNexaGameEvent("Merge", "Slot", "AutoUpgrade", mergeSlot.index);
}

// The first hint needs step 0 and a visible purchase button; the second needs step 1 and level 1
// cards in the first two slots.
void MergeManager::CheckTutorial() {
  const Gamification* game = Gamification::Instance();
  const int step = Config::mergeTutorial();
  // Without a game the formation counts as empty, which hides the merge hint. The conditional
  // yields a temporary vector that the reference keeps alive to the end of the method.
  const std::vector<int>& formation = game ? game->formation() : std::vector<int>{};
  const bool firstPair = formation.size() >= 2 && formation[0] == 1 && formation[1] == 1;
  ShowTutorialItem(0, step == 0 && Shown(purchaseBtn));
  ShowTutorialItem(1, step == 1 && firstPair);
}

void MergeManager::ShowTutorialItem(std::size_t item, bool shown) {
  if (item >= tutorialItems.size() || !tutorialItems[item]) return;
  platform::GameObject& hint = *tutorialItems[item];
  platform::RectTransform& rect = platform::RectOf(hint);
  // The resting places of all hints are noted once, before any of them bobs; noted later, a hint
  // caught in mid-swing would take that spot as its rest.
  if (hintTweens_.size() < tutorialItems.size()) {
    hintTweens_.resize(tutorialItems.size());
    hintRest_.resize(tutorialItems.size());
    for (std::size_t i = 0; i < tutorialItems.size(); ++i)
      if (tutorialItems[i]) hintRest_[i] = platform::RectOf(*tutorialItems[i]).anchoredPosition();
  }
  platform::TweenHandle& bob = hintTweens_[item];
  const glm::vec2 rest = hintRest_[item];
  SetShown(&hint, shown);
  if (!shown) {
    bob.Kill();
    // Killing the tween leaves the hint wherever it was in its swing, so it is put back for the
    // next showing.
    rect.setAnchoredPosition(rest);
    return;
  }
  // CheckTutorial runs on every refresh of the buying controls; a hint already bobbing keeps its
  // tween instead of getting a second one.
  if (bob.IsActive()) return;
  // The hint bobs towards what it points at, so the eye finds it.
  bob = platform::Tween::Value(0.0f, 1.0f, 0.45f,
                               [&rect, rest](float t) { rect.setAnchoredPosition(rest - glm::vec2(0, kHintBounce * t)); })
            .SetLoops(-1, platform::LoopType::Yoyo)
            .SetEase(platform::Ease::InOutSine)
            .SetLink(hint);
}

}  // namespace Quillon

/*
 * Runs the auto-merge control: it spends a credit on a merge, or offers a ticket or a reward video
 * when there are no credits. An award is not credited at once but split into parcels in
 * saveAmounts, and each bounce event of the animation delivers one. While parcels wait, the button
 * is off and the tap blocker is on, so every way out of a delivery has to end in FinishDelivery.
 */
#include "game/merge/AutoMerge.h"

#include <cmath>
#include <string>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/MergeManager.h"
#include "game/services/AdTypes.h"
#include "game/services/Analytics.h"
#include "game/services/RewardVideo.h"
#include "game/tutorial/TutorialTip.h"
#include "game/util/Shown.h"
#include "game/util/Utilities.h"
#include "platform/anim/Animation.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quillon {

void AutoMerge::Start() { Refresh(); }

void AutoMerge::OnDisable() {
  // The board closing mid-delivery (the scene reloading) credits what is still on its
  // way at once: the bounce that would have delivered it stops with the board.
  if (saveAmounts.empty()) return;
  if (Gamification* game = Gamification::Instance()) {
    int rest = 0;
    // The parcels are summed first, so the credit is changed and stored once rather than for each
    // parcel.
    for (int parcel : saveAmounts) rest += parcel;
    game->setAutoMergeCredit(game->autoMergeCredit() + rest);
  }
  // Emptied before the delivery ends, so a late bounce event finds no parcel and cannot credit one
  // twice.
  saveAmounts.clear();
  FinishDelivery();
}

// Splits an award into equal parcels whose sum is always the amount. With a share of 0.2, an award
// of 7 has parcels of 2 and becomes 2, 2 and 3. An amount of 0 or less gives no parcels, and the
// share must be above 0 or the loop would never end.
std::deque<int> AutoMerge::Parcels(int amount) {
  std::deque<int> parcels;
  const int parcel = static_cast<int>(std::ceil(static_cast<float>(amount) * kParcelShare));
  while (amount > 0) {
    parcels.push_back(parcel);
    amount -= parcel;
    // What is left is too small for a parcel of its own and joins the last one. An exact split
    // adds 0 here.
    if (amount < parcel) {
      parcels.back() += amount;
      break;
    }
  }
  return parcels;
}

void AutoMerge::Refresh() {
  const Gamification* game = Gamification::Instance();
  if (!game) return;
  const bool hasCredit = game->autoMergeCredit() > 0;
  // Parcels on the way also keep the control visible, since hiding it could cut off the bounce
  // that delivers them.
  SetShown(&gameObject(), Config::isAutoMergeEnabled() || hasCredit || !saveAmounts.empty());
  UpdateButtons(hasCredit);
  if (tutorialThumb) tutorialThumb->Check();
}

void AutoMerge::UpdateButtons(bool state) {
  const Gamification* game = Gamification::Instance();
  if (!game) return;
  // Exactly one of the two boxes is shown, and ButtonHandler reads which one to choose its action,
  // so this display also decides what a tap does.
  SetShown(autoMergeCountBox, state);
  SetShown(autoMergeRVBox, !state);
  if (state) {
    if (autoMergeCountTxt) autoMergeCountTxt->setText(std::to_string(game->autoMergeCredit()));
    return;
  }
  const bool ticket = Config::hasTicket();
  SetShown(autoMergeTicketIcon, ticket);
  SetShown(autoMergeRVIcon, !ticket);
  if (autoMergeRVCountTxt) autoMergeRVCountTxt->setText("+" + std::to_string(game->gameSettings().autoMergeRVAward));
}

void AutoMerge::ButtonHandler() {
  Gamification* game = Gamification::Instance();
  if (!game) return;
  Utilities::Haptic(ImpactFeedback::Medium);
  if (EventManager* bus = Bus()) {
    bus->SendEvent(SoundEventType::ButtonTap);
    bus->SendAnalyticsEvent(AnalyticsType::UIActions, gameObject().name(), "", 0);
  }

  if (autoMergeCountBox && autoMergeCountBox->activeSelf()) {
    if (mergeManager) mergeManager->autoMergeCount = 0;
    // The credit is taken only after a merge has been made. A refused merge raises the alert and
    // costs nothing.
    if (mergeManager && mergeManager->AutoMerge()) {
      game->setAutoMergeCredit(game->autoMergeCredit() - 1);
      Refresh();
      if (EventManager* bus = Bus())
        bus->SendAnalyticsEvent(AnalyticsType::MergeActions, "AutoMerge", "Level", game->playerStartLevel());
    } else if (EventManager* bus = Bus()) {
      bus->SendAlertEvent(kNoCardAlert);
    }
  } else if (autoMergeTicketIcon && autoMergeTicketIcon->activeSelf() && Config::hasTicket()) {
    if (game->SpendTicket(RewardVideoType::AutoMergePurchase, 1) && Bus())
      Bus()->SendAnalyticsEvent(AnalyticsType::Purchase, RewardVideoTypeName(RewardVideoType::AutoMergePurchase),
                                "Ticket", 0);
  } else if (autoMergeRVIcon && autoMergeRVIcon->activeSelf()) {
    RewardVideo::Show(RewardVideoType::AutoMergePurchase);
  }

  if (tutorialThumb && tutorialThumb->isActive) tutorialThumb->MarkShown();
}

void AutoMerge::AwardCredit(int amount) {
  if (amount < 1) {
    platform::Log::Warning("auto-merge: an award of ", amount, " credits is ignored");
    return;
  }
  // The control may have been hidden until now: the level that enables auto-merge is
  // the one whose gift arrives here.
  SetShown(&gameObject(), true);
  if (EventManager* bus = Bus()) bus->SendEvent(GameEventType::ActivateTapBlocker);
  if (button) button->setInteractable(false);
  // Parcels are added at the back, so an award that comes during a delivery waits behind the
  // earlier one.
  for (int parcel : Parcels(amount)) saveAmounts.push_back(parcel);
  if (bounceAnim) bounceAnim->Play(kBounceClip);
  // The count box is shown even with no credit yet, so the player sees the number rise with each
  // parcel.
  SetShown(autoMergeCountBox, true);
  SetShown(autoMergeRVBox, false);
  if (const Gamification* game = Gamification::Instance(); game && autoMergeCountTxt)
    autoMergeCountTxt->setText(std::to_string(game->autoMergeCredit()));
  if (!bounceAnim) {
    // Nothing would report a bounce: the credits arrive at once.
    while (!saveAmounts.empty()) AnimationEvent(kBounceEvent);
  }
}

// Delivers one parcel for each bounce: parcels of 2, 2 and 3 raise a credit of 1 to 3, 5 and 8.
// The empty check matters because front() on an empty deque is undefined.
void AutoMerge::AnimationEvent(const std::string& type) {
  if (type != kBounceEvent || saveAmounts.empty()) return;
  Gamification* game = Gamification::Instance();
  if (game) game->setAutoMergeCredit(game->autoMergeCredit() + saveAmounts.front());
  // Removed before Refresh, which looks at saveAmounts to decide whether the control stays
  // visible.
  saveAmounts.pop_front();
  Refresh();
  if (EventManager* bus = Bus()) bus->SendEvent(SoundEventType::AutoMergeAward);
  if (saveAmounts.empty()) FinishDelivery();
}

// Undoes what AwardCredit switched on. The tap blocker is released through the bus, and leaving
// this step out would keep the button disabled after the last parcel.
void AutoMerge::FinishDelivery() {
  if (bounceAnim) bounceAnim->Stop();
  if (button) button->setInteractable(true);
  if (EventManager* bus = Bus()) bus->SendEvent(GameEventType::DeactivateTapBlocker);
}


}  // namespace Quillon

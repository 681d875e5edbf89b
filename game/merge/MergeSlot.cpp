/*
 * Keeps one merge card slot in step with its value in the formation. setLevel turns the value into
 * a state, and from that state come the visible objects, purchase buttons, background, raycast
 * target and bounce. ButtonHandler carries out a gem unlock itself, while the video and ticket
 * buttons only start their request and leave the slot's level as it is. Moving and bouncing are
 * separate tweens, on position and scale, so they can run together.
 */
#include "game/merge/MergeSlot.h"

#include <string>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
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

// Does nothing without a controller. The clips are found by name and shared by all slots, so one
// slot's call affects what the others see.
void PlaySharedAnimation(const char* clip, bool play) {
  AnimationController* animations = AnimationController::Instance();
  if (!animations) return;
  if (play)
    animations->PlayAnimation(clip);
  else
    animations->StopAnimation(clip);
}
}  // namespace

platform::RectTransform& MergeSlot::rect() const { return platform::RectOf(gameObject()); }

// For example, -1 gives Locked, 0 gives Empty and 5 gives Allocated. The state is set first
// because the price, picture, background and bounce below all depend on it. index must be set
// before the call, since RefreshTapper reads it.
void MergeSlot::setLevel(int value) {
  // A slot held for an award card in flight keeps showing what it showed.
  if (value == kReservedSlot) return;
  level_ = value;
  setState(value < 0 ? SlotState::Locked : value == 0 ? SlotState::Empty : SlotState::Allocated);

  const Gamification* game = Gamification::Instance();
  const bool affordable = state_ == SlotState::Locked && canAffordSlotUnlock();
  if (state_ == SlotState::Locked) {
    if (game) setUnlockCost(game->slotUnlockCost());
    if (unlockBtn) unlockBtn->setInteractable(affordable);
  } else if (state_ == SlotState::Allocated) {
    if (avatar) avatar->setSprite(CharacterPortrait::Sprite(value));
    if (nameTxt && game) nameTxt->setText(game->GetCharacterName(value));
    if (levelTxt) levelTxt->setText("LEVEL " + std::to_string(value));
  }
  // The state's number is the index into the three-entry arrays, so SlotState must stay within 0
  // to 2. A state without a sprite keeps the previous background picture but still takes its own
  // colour.
  const auto look = static_cast<std::size_t>(state_);
  if (background) {
    if (backgroundSprites[look]) background->setSprite(backgroundSprites[look]);
    background->setColor(backgroundColors[look]);
  }

  if (affordable) {
    Bounce();
    PlaySharedAnimation("EarningsGemsAvailable", true);
  } else if (!isAlertingForMerge) {
    // A slot unlocked by a video or a ticket, or one the gems no longer cover, stops
    // inviting the tap.
    StopBouncing();
  }
  RefreshTapper();
}

// Shows the one object whose position equals the state's number. The purchase buttons come last
// because they read state_.
void MergeSlot::setState(SlotState value) {
  state_ = value;
  for (std::size_t i = 0; i < stateObjects.size(); ++i) SetShown(stateObjects[i], i == static_cast<std::size_t>(value));
  UpdatePurchaseButtons();
}

void MergeSlot::RefreshTapper() {
  // The floating card never takes a tap: the board's raycast must see the slot under it.
  if (tapper && index >= 0) tapper->setRaycastTarget(state_ != SlotState::Locked);
}

void MergeSlot::setSelected(bool value) {
  selected_ = value;
  SetShown(frame, value);
  if (frameImage) frameImage->setColor(frameColors[1]);
}

void MergeSlot::setUnlockCost(std::int64_t value) {
  if (gemTxt) gemTxt->setText(std::to_string(value));
}

// Having exactly the price is enough: 50 gems cover a cost of 50. Without a Gamification the
// answer is no.
bool MergeSlot::canAffordSlotUnlock() const {
  const Gamification* game = Gamification::Instance();
  return game && game->gem() >= game->slotUnlockCost();
}

// The running move is killed in both cases, or it would go on pulling the slot to its old target.
// An animated move starts from the current position, so interrupting one causes no jump.
void MergeSlot::Locate(glm::vec2 pos, bool animated) {
  locateTween_.Kill();
  if (!animated) {
    LocateHandler(pos);
    return;
  }
  locateTween_ = platform::Tween::Value(rect().anchoredPosition(), pos, kLocateSeconds,
                                        [this](const glm::vec2& step) { LocateHandler(step); })
                     .SetLink(gameObject());
}

void MergeSlot::LocateHandler(glm::vec2 pos) { rect().setAnchoredPosition(pos); }

// At most one of the two buttons shows, and only on a locked slot the gems do not cover. With 20
// gems against a price of 50, a ticket brings up the ticket button; without one, the video button
// appears if the settings allow it.
void MergeSlot::UpdatePurchaseButtons() {
  const Gamification* game = Gamification::Instance();
  const bool uncovered = state_ == SlotState::Locked && !canAffordSlotUnlock();
  const bool ticket = Config::hasTicket() && uncovered;
  const bool video = !ticket && uncovered && game && game->gameSettings().unlockSlotsWithRV;
  SetShown(unlockSlotTicketBtn, ticket);
  SetShown(unlockSlotRvBtn, video);
}

// Chooses the action by the sender's object name, so renaming a button in the scene cuts it off.
// Branches that return early skip the haptic and tap sound at the end.
void MergeSlot::ButtonHandler(platform::GameObject& sender) {
  Gamification* game = Gamification::Instance();
  if (!game) return;
  const std::string& name = sender.name();
  if (name == "UnlockBtn") {
    // Read once, so the amount checked is the amount taken. The check is repeated here because the
    // gems may have changed since setLevel last set the button.
    const int cost = game->slotUnlockCost();
    if (game->gem() < cost) {
      PlaySharedAnimation("EarningsGemsUnavailable", true);
      return;
    }
    game->setGem(game->gem() - cost);
    // The formation changes before the event goes out, so listeners that read it find the slot
    // already open.
    game->UpdateFormation(index, kEmptySlot);
    setLevel(kEmptySlot);
    if (EventManager* bus = Bus()) bus->SendEvent(GameEventType::DidUnlockSlot);
    // setLevel keeps the bounce of a slot that is alerting for a merge; this ends it regardless.
    StopBouncing();
    PlaySharedAnimation("EarningsGemsAvailable", false);
    if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::MergeActions, "SlotUnlocked", "Slot", index + 1);
    Analytics::SendNexaGameEvent("Merge", "Slot", "Unlock", index + 1);
  } else if (name == "UnlockSlotRvBtn") {
    RewardVideo::Show(RewardVideoType::MergeSlotUnlock);
    if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::UIActions, name, "", 0);
    Analytics::SendNexaGameEvent("UI", "Button", "Tap", name);
  } else if (name == "UnlockSlotTicketBtn") {
    // A ticket that cannot be spent ends the tap here, before anything is reported.
    if (!game->SpendTicket(RewardVideoType::MergeSlotUnlock, 1)) return;
    if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::UIActions, name, "", 0);
    Analytics::SendNexaGameEvent("UI", "Button", "Tap", name);
    Analytics::SendNexaGameEvent("Ticket", "MergeSlotUnlock", "Spend", 1);
  } else {
    return;
  }
  Utilities::Haptic(ImpactFeedback::Medium);
  if (EventManager* bus = Bus()) bus->SendEvent(SoundEventType::ButtonTap);
}

// The flag is what stops setLevel from ending this bounce on its next refresh.
void MergeSlot::AlertForMerge() {
  isAlertingForMerge = true;
  Bounce();
}

void MergeSlot::StopAlertingForMerge() {
  isAlertingForMerge = false;
  StopBouncing();
}

void MergeSlot::Bounce() {
  // A second start in mid-swing would take the current scale as its lower end, for instance
  // swinging between 1.05 and 1.1.
  if (bounceTween_.IsActive()) return;
  bounceTween_ = platform::Tween::Scale(transform(), kBounceScale, kBounceSeconds)
                     .SetLoops(-1, platform::LoopType::Yoyo)
                     .SetEase(platform::Ease::InOutSine)
                     .SetLink(gameObject());
}

// Killing the tween leaves the scale wherever it was, so it is put back to 1 by hand.
void MergeSlot::StopBouncing() {
  bounceTween_.Kill();
  transform().setLocalScale(glm::vec3(1.0f));
}

}  // namespace Quillon

// The merge board's screen: showing and leaving it, the two-row layout of its slots, the
// formation it draws and grows, its buttons and the creature it previews.
#include "game/merge/MergeManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/AutoMerge.h"
#include "game/merge/Economy.h"
#include "game/merge/MergePreview.h"
#include "game/merge/MergeSlot.h"
#include "game/progression/SpecialOfferController.h"
#include "game/services/Analytics.h"
#include "game/services/NotificationController.h"
#include "game/services/RewardVideo.h"
#include "game/ui/AnimationController.h"
#include "game/ui/CharacterPortrait.h"
#include "game/ui/UIController.h"
#include "game/util/Shown.h"
#include "game/util/Utilities.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

void MergeManager::Awake() {}

void MergeManager::Start() { eventSystem_ = platform::EventSystem::current(); }

// Puts the screen into a known state each time it is shown: drag and leaving flags are cleared,
// the board is drawn from the stored formation, then the menu events go out. Without the game
// object nothing is touched.
void MergeManager::OnEnable() {
  Gamification* game = Gamification::Instance();
  if (!game) return;
  SetShown(content, true);
  // OnPointerDown ignores every finger while a pointer is recorded here, so a drag cut short by
  // closing the screen must not leave its id behind.
  dragPointer_ = kNoPointer;
  draggedSlot = nullptr;
  // ButtonHandler refuses the battle button while this is true, so a fade that never finished must
  // not carry over.
  leavingForMatch_ = false;
  if (preview) preview->Show();
  if (mainCamera) mainCamera->setEnabled(false);
  SetShown(miniMap, false);

  // The layout measures everything in slot sizes, so this has to be read before UpdateFormation
  // places the slots.
  if (!slots.empty() && slots[0]) slotSize = slots[0]->rect().sizeDelta();
  UpdateFormation(false);
  UpdatePurchaseButton();
  // The false asks for no effect, which also skips the wait, and the routine returns at once when
  // the preview already shows the start level.
  characterRoutine_ = StartCoroutine(UpdateCharacter(false));

  if (Config::shallShowRatingView) {
    Utilities::ShowRatingView();
  } else if (Config::shallRequestNotification()) {
    if (NotificationController* notifications = NotificationController::Instance()) notifications->Init();
  }
  if (Config::dailyRewardsEnabled()) {
    if (!game->hasActiveDailyReward()) game->CheckActiveDailyReward();
    if (EventManager* bus = Bus()) bus->SendEvent(UIRefreshType::ActiveDailyReward);
  }
  if (EventManager* bus = Bus()) bus->SendEvent(GameEventType::ShowGameMenu);
  if (SpecialOfferController::shallShowSpecialOffer())
    if (auto* screens = platform::FrameLoop::Current().scene().FindObjectOfType<UIController>())
      screens->ShowPopUp(PopUpType::SpecialOffer);
  if (autoMergeBtn) autoMergeBtn->Refresh();
}

// Undoes what showing the screen started: the map returns, and the looping animations, routines
// and container tween are stopped so that none runs on behind a hidden board.
void MergeManager::OnDisable() {
  SetShown(miniMap, true);
  PlayPurchaseAnimations(false);
  if (AnimationController* animations = AnimationController::Instance()) {
    animations->StopAnimation("EarningsGemsAvailable");
    animations->StopAnimation("EarningsGemsUnavailable");
  }
  StopAllCoroutines();
  characterRoutine_ = {};
  fitTween_.Kill();
}

void MergeManager::Hide() {
  SetShown(fader, false);
  gameObject().SetActive(false);
}

bool MergeManager::isShown() const { return gameObject().activeInHierarchy(); }

// Looks a slot up by its formation index, not by its place in activeSlots, and gives null for an
// index that has no active slot.
MergeSlot* MergeManager::SlotAt(int index) const {
  for (MergeSlot* slot : activeSlots)
    if (slot->index == index) return slot;
  return nullptr;
}

// ---- layout ----

glm::vec2 MergeManager::SlotPosition(int slot, int count) const {
  // Up to three slots share one row laid out for three; more fill two rows, the first
  // taking the larger half.
  const int firstRow = count < 4 ? 3 : (count + 1) / 2;
  // With 5 slots the first row takes 3 and slots 3 and 4 drop to the second; with 4 slots the rows
  // hold 2 each.
  const int row = slot < firstRow ? 0 : 1;
  const int inRow = row == 0 ? firstRow : count - firstRow;
  const int column = row == 0 ? slot : slot - firstRow;
  const float k = static_cast<float>(inRow);
  // Centres the row on x = 0, measured to slot centres. For slots 200 wide with a spacing of 24, a
  // row of three starts at 100 - 648 / 2 = -224 and runs -224, 0, 224; a row of two starts at
  // -112.
  const float start = slotSize.x * 0.5f - (slotSize.x * k + spacing.x * (k - 1)) * 0.5f;
  return {start + (slotSize.x + spacing.x) * static_cast<float>(column),
          -(slotSize.y + spacing.y) * static_cast<float>(row)};
}

// Scales and shifts the slots' parent so that the whole block fits slotArea, leaving the slots'
// own positions in unscaled units. Rows and columns must be counted as in SlotPosition, or the
// block measured here would differ from the one laid out.
void MergeManager::FitSlotContainer(int count, bool animated) {
  if (!slotContainer || !slotArea) return;
  const int rows = count < 4 ? 1 : 2;
  const int columns = count < 4 ? 3 : (count + 1) / 2;
  const glm::vec2 block{slotSize.x * static_cast<float>(columns) + spacing.x * static_cast<float>(columns - 1),
                        slotSize.y * static_cast<float>(rows) + spacing.y * static_cast<float>(rows - 1)};
  const glm::vec2 room = slotArea->rect().size();
  float scale = 1;
  // The scale never exceeds 1, so a small board is not blown up. A 648 by 424 block in a room of
  // 324 by 424 gets 0.5. An empty block keeps scale 1 and avoids dividing by zero.
  if (block.x > 0 && block.y > 0) scale = std::min({1.0f, room.x / block.x, room.y / block.y});
  // Row 0 lies at the container's origin and row 1 under it: the block is centred.
  const glm::vec2 position{0, (block.y - slotSize.y) * 0.5f * scale};
  // An earlier fit still running would go on writing its own position and scale over the new ones.
  fitTween_.Kill();
  if (!animated) {
    slotContainer->setAnchoredPosition(position);
    slotContainer->transform().setLocalScale({scale, scale, 1});
    return;
  }
  // Position and scale travel together as x, y and z of one vector, so a single tween keeps them
  // in step.
  const glm::vec3 fromTo[2] = {{slotContainer->anchoredPosition(), slotContainer->transform().localScale().x},
                               {position, scale}};
  platform::RectTransform* container = slotContainer;
  fitTween_ = platform::Tween::Value(fromTo[0], fromTo[1], MergeSlot::kLocateSeconds,
                                     [container](const glm::vec3& step) {
                                       container->setAnchoredPosition({step.x, step.y});
                                       container->transform().setLocalScale({step.z, step.z, 1});
                                     })
                  .SetLink(gameObject());
}

// Draws the formation onto the widgets in two passes: the first sets indices and levels and
// collects the active slots, the second places them. Positions depend on the final count, so no
// slot can be placed before the first pass is done.
void MergeManager::UpdateFormation(bool animated) {
  const Gamification* game = Gamification::Instance();
  if (!game) return;
  const std::vector<int>& formation = game->formation();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    MergeSlot* slot = slots[i];
    slot->index = static_cast<int>(i);
    if (i < formation.size()) {
      SetShown(&slot->gameObject(), true);
      slot->setLevel(formation[i]);
      // This method runs again and again on the same widgets; the search keeps a slot from being
      // listed twice, which would inflate the count the layout uses.
      if (std::find(activeSlots.begin(), activeSlots.end(), slot) == activeSlots.end()) activeSlots.push_back(slot);
    } else {
      SetShown(&slot->gameObject(), false);
    }
  }
  const int count = static_cast<int>(activeSlots.size());
  FitSlotContainer(count, animated);
  for (int j = 0; j < count; ++j) {
    activeSlots[static_cast<std::size_t>(j)]->Locate(SlotPosition(j, count), animated);
    CheckLowlevel(*activeSlots[static_cast<std::size_t>(j)]);
  }
}

// Brings the drawn levels in line with the formation after a purchase, claim or unlock, first
// letting the board grow if it is due.
void MergeManager::UpdateSlotsWithFormation() {
  const Gamification* game = Gamification::Instance();
  if (!game) return;
  ShallAddSlot();
  // Read after ShallAddSlot, since adding a slot may move the vector's storage.
  const std::vector<int>& formation = game->formation();
  for (MergeSlot* slot : activeSlots) {
    // The dragged slot is drawn empty while its card floats, but the formation still holds that
    // card; refreshing it would show the card twice.
    if (slot == draggedSlot) continue;
    if (slot->index >= 0 && static_cast<std::size_t>(slot->index) < formation.size())
      slot->setLevel(formation[static_cast<std::size_t>(slot->index)]);
  }
  UpdatePurchaseButton();
}

// Adds at most one slot per call, then lays the board out anew with animation. Cohorts from 2 up
// compare the length with a required count; the others grow when a card's level reaches the number
// of slots.
void MergeManager::ShallAddSlot() {
  Gamification* game = Gamification::Instance();
  if (!game) return;
  const std::vector<int>& formation = game->formation();
  const int length = static_cast<int>(formation.size());
  // A slot is only added where the board has a widget to show it; one beyond them would
  // take bought cards out of sight.
  const bool widgetLeft = slots.size() > activeSlots.size() && static_cast<std::size_t>(length) < slots.size();
  bool add = false;
  if (Config::progCohortIndex >= 2) {
    add = length < game->requiredSlotCount() && widgetLeft;
  } else {
    // With 4 slots this looks for a card of exactly level 4; finding one opens the way to a fifth
    // slot, provided no slot is still locked.
    const bool cardOfLength = std::find(formation.begin(), formation.end(), length) != formation.end();
    add = widgetLeft && cardOfLength && game->lockedSlotCount() == 0;
  }
  if (!add) return;
  game->ExpandFormation(Config::slotsRevealUnlocked() ? kEmptySlot : kLockedSlot);
  UpdateFormation(true);
}

// Copies the drawn levels back into the formation and stores it. Call it only once a drag has
// settled, as OnPointerUp does: while a card floats its slot is drawn empty and would be stored
// that way.
void MergeManager::SaveBoardToFormation() {
  Gamification* game = Gamification::Instance();
  if (!game) return;
  // Starts from a copy of the formation, so entries without an active slot keep their values.
  std::vector<int> formation = game->formation();
  for (const MergeSlot* slot : activeSlots) {
    if (slot->index < 0 || static_cast<std::size_t>(slot->index) >= formation.size()) continue;
    int& value = formation[static_cast<std::size_t>(slot->index)];
    // A slot held for an award card in flight is drawn empty but stays held.
    if (value == kReservedSlot) continue;
    value = slot->level();
  }
  game->setFormation(std::move(formation));
  game->SaveFormation();
}

void MergeManager::UnlockFirstLockedSlot() {
  if (Gamification* game = Gamification::Instance()) game->UnlockFirstLockedSlot();
  UpdateSlotsWithFormation();
  UpdatePurchaseButton();
}

void MergeManager::RefreshRewardVideoButtons() {
  UpdatePurchaseButton();
  for (MergeSlot* slot : activeSlots)
    if (slot->state() == SlotState::Locked) slot->setState(slot->state());
}

// ---- the preview ----

platform::Routine MergeManager::UpdateCharacter(bool showFX) {
  // Started after each drop and each auto-merge, so most of the work sits behind this test: the
  // preview moves only when the start level has risen above the one shown.
  const Gamification* game = Gamification::Instance();
  if (!game || characterLevel >= game->playerStartLevel()) co_return;
  // Must be read before the next line overwrites the level, as 0 is the sign that nothing was
  // previewed yet.
  const bool firstPreview = characterLevel == 0;
  // Recorded before the wait below, so a second run started meanwhile finds the level already
  // shown and returns without awarding the credits again.
  characterLevel = game->playerStartLevel();
  // The creature of the new level takes the old one's place, with the upgrade's effect
  // when asked.
  if (preview) preview->ShowLevel(characterLevel, showFX);
  if (characterLevelTxt) characterLevelTxt->setText("LEVEL " + std::to_string(characterLevel));
  if (purchaseBtnAvatar) purchaseBtnAvatar->setSprite(CharacterPortrait::Sprite(game->purchaseCardLevel()));
  // Then, once the upgrade's effect has played, the auto-merge credits a new start
  // level earns (none for the first preview).
  if (showFX) {
    co_await platform::WaitForSeconds(kUpgradeFxSeconds);
    // The game object may have gone while the routine was suspended, so the pointer from before
    // the wait is not reused.
    game = Gamification::Instance();
    if (!game) co_return;
  }
  if (Config::isAutoMergeEnabled() && !firstPreview && autoMergeBtn) {
    const GameSettings& settings = game->gameSettings();
    // Reaching exactly the level that enables auto-merge earns the initial gift; other new levels
    // earn the regular one.
    autoMergeBtn->AwardCredit(characterLevel == Config::autoMergeEnableLevel ? settings.autoMergeInitialGift
                                                                             : settings.autoMergePlayerLevelGift);
  }
}

// ---- buttons ----

void MergeManager::ButtonHandler(platform::GameObject& sender) {
  // Buttons are told apart by their scene object's name, so renaming one there must be matched
  // here. An unknown name returns with no haptic or sound.
  Gamification* game = Gamification::Instance();
  if (!game) return;
  const std::string& name = sender.name();
  // A known button keeps this plain tap when its action was not possible; a purchase or claim that
  // went ahead replaces it.
  SoundEventType sound = SoundEventType::ButtonTap;
  if (name == "BattleBtn") {
    if (leavingForMatch_) return;  // the fade is already under way
    if (preview) preview->Leave();
    if (mainCamera) mainCamera->setEnabled(true);
    // Only marks the leaving; the screen stays until AnimationEvent hears that the fader has
    // covered it.
    leavingForMatch_ = true;
    SetShown(fader, true);
    if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::UIActions, name, "", 0);
    StopAlertingSlots();
  } else if (name == "PurchaseBtn") {
    if (game->hasEmptySlot() && game->canAffordCard()) {
      AddCard();
      if (Config::mergeTutorial() == 0) {
        ShowTutorialItem(0, false);
        // AddCard has already refreshed the hints with step 0 still set, so the step is advanced
        // and CheckTutorial run again to bring up the merge hint.
        Config::setMergeTutorial(1);
        CheckTutorial();
      }
      sound = SoundEventType::GoldPurchase;
    }
  } else if (name == "ClaimBtn") {
    if (game->hasEmptySlot() && !game->cardDeck().empty()) {
      game->ClaimCardFromDeck();
      UpdatePurchaseButton();
      UpdateSlotsWithFormation();
      if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::UIActions, "ClaimCard", "Count", 1);
      Analytics::SendNexaGameEvent("Merge", "Card", "Claim", Economy::purchaseCount());
      sound = SoundEventType::CardMerge;
    }
  } else if (name == "PurchaseRvBtn") {
    if (game->hasEmptySlot()) RewardVideo::Show(RewardVideoType::CardPurchase);
  } else if (name == "PurchaseTicketBtn") {
    // The ticket is spent last in the condition, so a full board costs none.
    if (game->hasEmptySlot() && game->SpendTicket(RewardVideoType::CardPurchase, 1))
      if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::UIActions, name, "", 0);
  } else {
    return;
  }
  Utilities::Haptic(ImpactFeedback::Medium);
  if (EventManager* bus = Bus()) bus->SendEvent(sound);
}

void MergeManager::AnimationEvent(const std::string& type) {
  // Fades that the battle button did not start are ignored.
  if (type != "DidFadeIn" || !leavingForMatch_) return;
  leavingForMatch_ = false;
  SetShown(content, false);
  // Sent before Hide, while this screen's object is still active.
  if (EventManager* bus = Bus()) bus->SendEvent(GameEventType::PrepareForMatch);
  Hide();
}

}  // namespace Quillon

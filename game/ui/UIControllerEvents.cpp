/*
 * Turns game events, bonus notices and button taps into screen changes, mostly by showing or
 * hiding scene objects. Longer sequences are started as coroutines, so GameEventHandler returns
 * while they play on over later frames. Taps are routed by the name of the tapped object, and a
 * running match blocks nearly all of them. Alert messages wait in a queue drained by a single
 * routine, whereas prompt and tutorial messages overwrite their box at once.
 */
#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/merge/MergeManager.h"
#include "game/services/Analytics.h"
#include "game/ui/HeaderCardDeck.h"
#include "game/ui/PopUp.h"
#include "game/ui/PowerBar.h"
#include "game/ui/UIController.h"

#include "game/tutorial/TutorialManager.h"
#include "game/util/Utilities.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace Quillon {

void UIController::GameEventHandler(GameEventType eventType) {
  switch (eventType) {
    case GameEventType::PrepareForMatch:
      // A missing bar is passed on as null, because calling gameObject() through a null pointer
      // would be undefined.
      SetShown(playerPowerBar ? &playerPowerBar->gameObject() : nullptr, true);
      if (playerPowerBar) playerPowerBar->setBonusType(BonusType::None);
      // The death-match clock hides itself on the same event.
      RefreshHandler(UIRefreshType::PlayerLevel | UIRefreshType::Collection);
      // The settings button opens its pop-up without closing the menu, so both can be open when a
      // match is prepared and each is closed here.
      SwitchGameMenu(false);
      HidePopUp(PopUpType::Settings);
      SwitchCollectorsVisibility(false);
      break;
    case GameEventType::PlayerDidGetEliminated:
    case GameEventType::PlayerDidWin:
      // The flag is read before TutorialComplete clears it. A guided match therefore ends through
      // the tutorial's sequence, and later matches go to the end pop-up after kEliminatedEndDelay.
      if (Config::matchTutorialActive)
        StartCoroutine(TutorialComplete());
      else
        StartCoroutine(ShowLevelEnd(kEliminatedEndDelay));
      break;
    case GameEventType::DidCompleteTutorial:
      // Once: a guided match already ended has nothing left to complete.
      if (Config::matchTutorialActive) StartCoroutine(TutorialComplete());
      break;
    case GameEventType::DeathMatchOver:
      StartCoroutine(ShowLevelEnd(kDeathMatchEndDelay));
      break;
    case GameEventType::ShowCharacterCard:
      ShowPopUp(PopUpType::CharacterCard);
      break;
    case GameEventType::ShowMergeManager:
      ShowMergeManager();
      break;
    case GameEventType::ShowEliminationGemEarning:
      StartCoroutine(ShowGemFX());
      break;
    case GameEventType::DidUnlockSlot:
      if (MergeManager* board = mergeBoard()) board->UpdatePurchaseButton();
      RefreshHandler(UIRefreshType::Earnings);
      if (Bus()) Bus()->SendEvent(SoundEventType::SlotUnlock);
      break;
    case GameEventType::UpdateSlotsWithFormation:
    case GameEventType::RehreshMergeManagerSlots:
      if (MergeManager* board = mergeBoard()) board->UpdateSlotsWithFormation();
      break;
    case GameEventType::DidCompleteLevelEndEarnings:
      // Only the fader inside the end pop-up is shown; the pop-up itself was opened earlier by
      // ShowLevelEnd.
      if (PopUp* end = popUp(PopUpType::End)) SetShown(end->fader, true);
      break;
    case GameEventType::ActivateTapBlocker:
      SetShown(tapBlocker, true);
      break;
    case GameEventType::DeactivateTapBlocker:
      SetShown(tapBlocker, false);
      break;
    case GameEventType::ShowGameMenu:
      SwitchGameMenu(true);
      break;
    case GameEventType::HideGameMenu:
      SwitchGameMenu(false);
      break;
    case GameEventType::CheckAchievementsPopUp:
      CheckAchievementsPopUp();
      break;
    case GameEventType::HideAchievementsPopUp:
    case GameEventType::RefreshCardDeck:
      if (headerCardDeck) headerCardDeck->Refresh();
      HideAchievementsPopUp();
      break;
    case GameEventType::ShowDailyRewardClaim:
      // The reward screen is hidden before the claim pop-up opens, so the two don't overlap.
      SetShown(dailyRewardController, false);
      ShowPopUp(PopUpType::DailyRewardClaim);
      break;
    case GameEventType::ShowProcessIndicator:
      SetShown(processIndicator, true);
      break;
    case GameEventType::HideProcessIndicator:
      SetShown(processIndicator, false);
      break;
    case GameEventType::DidCollectSpecialGoldOffer:
      HidePopUp(PopUpType::SpecialOffer);
      break;
    // An event type without a case is ignored silently, so a new one has no effect on the screen
    // until it is listed above.
    default:
      break;
  }
}

// The component is looked up on each call and not cached. Callers must test for null, which means
// either no board object or an object without the component.
MergeManager* UIController::mergeBoard() const {
  return mergeManager ? mergeManager->GetComponent<MergeManager>() : nullptr;
}

void UIController::ShowMergeManager() {
  SwitchCollectorsVisibility(true);
  if (mergeManager) {
    mergeManager->SetActive(true);
    return;
  }
  // Without the board the next match is prepared at once, as its start button would,
  // and its level start counts the players in.
  if (Bus()) Bus()->SendEvent(GameEventType::PrepareForMatch);
}

// A null character fails both casts and changes nothing. An enemy that has no bar also ends with
// null, because the second cast accepts only the player.
void UIController::BonusHandler(Character* character, BonusType type) {
  PowerBar* bar = nullptr;
  if (const auto* enemy = dynamic_cast<const Enemy*>(character)) bar = powerBarOf(*enemy);
  if (!bar && character && dynamic_cast<const Player*>(character)) bar = playerPowerBar;
  if (bar) bar->setBonusType(type);
}

// ---- buttons ----

void UIController::ButtonHandler(platform::GameObject& sender) {
  const std::string& name = sender.name();
  // During a match each name but one returns before the feedback at the end, so a blocked tap
  // gives no sound, haptic or analytics. Outside a match the tutorial's close button matches no
  // branch and is ignored in the same way.
  if (Config::isMatchActive()) {
    // Only the tutorial's message can be closed while a match runs.
    if (name != "CloseTutorialBtn") return;
    SetShown(tutorialAlert, false);
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ButtonHandler();
  } else if (name == "ClosePromptBtn") {
    SetShown(promptAlert, false);
  } else if (name == "AchievementControllerBtn") {
    SwitchGameMenu(false);
    SetShown(achievementController, true);
  } else if (name == "LeagueControllerBtn") {
    SwitchGameMenu(false);
    SetShown(leagueController, true);
  } else if (name == "EnvironmentShopBtn") {
    ShowPopUp(PopUpType::EnvironmentShop);
  } else if (name == "SettingsBtn") {
    ShowPopUp(PopUpType::Settings);
  } else if (name == "DailyRewardControllerBtn") {
    SwitchGameMenu(false);
    SetShown(dailyRewardController, true);
  } else if (name == "CardCollectionBtn") {
    ShowPopUp(PopUpType::CardCollection);
  } else {
    // Unknown names leave here, so feedback is given only for taps that did something.
    return;
  }
  PlayTapFeedback(name);
}

// The haptic and the direct analytics call work without a bus; the tap sound and the bus's
// analytics event are left out when there is none.
void UIController::PlayTapFeedback(const std::string& buttonName) {
  Utilities::Haptic(ImpactFeedback::Light);
  if (EventManager* bus = Bus()) {
    bus->SendEvent(SoundEventType::ButtonTap);
    bus->SendAnalyticsEvent(AnalyticsType::UIActions, buttonName, "", 0);
  }
  Analytics::SendNexaGameEvent("UI", "Button", "Tap", buttonName);
}

// ---- message boxes ----

void UIController::AlertHandler(const std::string& message) {
  // One box, one message at a time: the others wait their turn, none is dropped.
  alertQueue_.push_back(message);
  // The message is queued before this test, so a newly started routine finds it. While a routine
  // is running it picks the message up itself; a second one would compete for the same box.
  if (!alertRoutineRunning_) StartCoroutine(ShowQueuedAlerts());
}

// The running flag stays set through the waits, so messages arriving meanwhile only join the
// queue. Each is shown for kAlertSeconds: three queued together need at least 3 × 2 = 6 seconds.
platform::Routine UIController::ShowQueuedAlerts() {
  alertRoutineRunning_ = true;
  while (!alertQueue_.empty()) {
    // A box shown by someone else (the environment's loading message) is waited out too.
    co_await platform::WaitWhile([this] { return isAlertShown(); });
    // The text is set after the wait, since setting it earlier would replace the words of a box
    // still on screen.
    if (alertBoxTxt) alertBoxTxt->setText(alertQueue_.front());
    // Removed before the display time starts, so queuedAlerts() counts only the messages still
    // waiting and not the one being shown.
    alertQueue_.pop_front();
    SetShown(alertBox, true);
    co_await platform::WaitForSeconds(kAlertSeconds);
    SetShown(alertBox, false);
  }
  // There is no wait between finding the queue empty and clearing the flag, so no message can be
  // added in between and left without a routine.
  alertRoutineRunning_ = false;
}

// A newer prompt replaces the text of one still open; the box has no timer here and stays until
// its close button is tapped outside a match.
void UIController::PromptAlertHandler(const std::string& message) {
  if (promptMessageTxt) promptMessageTxt->setText(message);
  SetShown(promptAlert, true);
}

void UIController::TutorialAlertHandler(const std::string& title, const std::string& message) {
  if (tutorialTitleTxt) tutorialTitleTxt->setText(title);
  if (tutorialMessageTxt) tutorialMessageTxt->setText(message);
  SetShown(tutorialAlert, true);
}

}  // namespace Quillon

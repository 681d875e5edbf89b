/*
 * Connects the event bus to the game's managers and UI. Awake sets up the configuration and frame
 * pacing, Start subscribes four handlers and begins the build-up, and OnDestroy drops the
 * subscriptions. In between, work arrives as events: game events prepare, start and end matches or
 * swap the arena environment, reward events are routed to the part that pays them, and analytics
 * events are filtered before they become design events. Steps that have to wait for frames or
 * seconds run as coroutines.
 */
#include "game/core/Engine.h"

#include "game/merge/MergeManager.h"

#include <cstdio>

#include "game/arena/BattleRoyale.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/CollectibleManager.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/merge/AutoMerge.h"
#include "game/merge/AwardChest.h"
#include "game/services/Analytics.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AchievementController.h"
#include "game/ui/PopUp.h"
#include "game/ui/UIController.h"
#include "game/util/Utilities.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {

const char* kKickOutAlert = "YOU ARE KICKED OUT!\n<size=30>DON'T LEAVE THE GAME FOR TOO LONG</size>";
const char* kLoadingEnvironmentAlert = "LOADING ENVIRONMENT\n<size=36>PLEASE WAIT</size>";
}  // namespace

void Engine::Awake() {
  // Cohorts assigned from here on (at Init for a returning player) set the analytics dimensions.
  Config::onCohortsAssigned = &Analytics::SetDimensions;
  Config::Init();
  platform::Time::setVSync(false);
  platform::Time::setTargetFrameRate(kTargetFrameRate);
}

void Engine::Start() {
  // The handles must be kept, because a listener is taken off as soon as its handle goes.
  // Subscribing has to come after EventManager::Awake, which makes the channels anew and drops
  // earlier listeners. It also has to come before the UpdateEnvironment event sent below: that
  // raise is synchronous, and this Engine's own handler is what loads the environment.
  subscriptions_.push_back(EventManager::gameEvent.Subscribe(this, &Engine::GameEventHandler));
  subscriptions_.push_back(EventManager::adRewardEvent.Subscribe(this, &Engine::AdRewardEventHandler));
  subscriptions_.push_back(EventManager::ticketRewardEvent.Subscribe(this, &Engine::TicketRewardEventHandler));
  subscriptions_.push_back(EventManager::analyticsEvent.Subscribe(this, &Engine::AnalyticsEventHandler));

  StartCoroutine(PrepareForBuildUp());

  // The scene comes with the first environment; another one selected is loaded now.
  if (const Gamification* game = Gamification::Instance(); game && game->selectedEnvironmentIndex() > 0 && Bus())
    Bus()->SendEvent(GameEventType::UpdateEnvironment);

  // A first version of 1014 or lower is reported under the shared label "1.0.x"; from 1015 on the
  // call without a label is used.
  if (Config::initialVersionNum > 1014) {
    Analytics::SetBuildDimension();
  } else {
    Analytics::SetBuildDimension("1.0.x");
  }
}

// Dropping the handles takes the four listeners off, and even a raise under way skips them, so the
// bus calls no handler on an Engine that is gone.
void Engine::OnDestroy() { subscriptions_.clear(); }

void Engine::Update() {
  // Puts the rate back to 60 if something has changed it since the last frame, and calls the
  // setter only then.
  if (platform::Time::targetFrameRate() != kTargetFrameRate) platform::Time::setTargetFrameRate(kTargetFrameRate);
}

platform::Routine Engine::PrepareForBuildUp() {
  // The collectible field reports ready once its grid is built; a scene without a
  // field has nothing to wait for.
  co_await platform::WaitForFrame{};
  // The condition looks the field up anew each time it runs instead of holding a pointer across
  // frames, so the wait also ends if there is no field any more.
  co_await platform::WaitUntil([] {
    const CollectibleManager* field = CollectibleManager::Instance();
    return !field || field->isReady;
  });
  if (Bus()) Bus()->SendEvent(UIRefreshType::Earnings | UIRefreshType::Achievements);
  Gamification* game = Gamification::Instance();
  // A missing Gamification counts as a first launch. A match count of 0 leads to the level-start
  // screen, 1 or more to the merge board.
  const bool firstLaunch = !game || game->matchCount() <= 0;
  // The outcome is stored before the UI is called, and even when there is no UI, so a screen that
  // reads these two fields while being shown finds them already set.
  buildUpScreen = firstLaunch ? BuildUpScreen::LevelStart : BuildUpScreen::MergeBoard;
  buildUpComplete = true;
  if (uiController) {
    if (firstLaunch)
      uiController->ShowLevelStart();
    else
      uiController->ShowMergeManager();
  }
}

// Runs inside the raise made by SendEvent, so the sender goes on only after the chosen case has
// returned. Coroutines started here may still be waiting at that point.
void Engine::GameEventHandler(GameEventType eventType) {
  CollectibleManager* field = CollectibleManager::Instance();
  switch (eventType) {
    case GameEventType::PrepareForMatch:
      if (field) field->StartCoroutine(field->PrepareForMatch());
      if (uiController) uiController->ShowLevelStart();
      break;
    case GameEventType::CleanUpMatch:
      if (field) field->PrepareForRestart();
      if (CharacterManager* manager = CharacterManager::Instance()) manager->PrepareForRestart();
      break;
    case GameEventType::BonusWasCollected:
      if (field) field->BonusWasCollected();
      break;
    case GameEventType::ShallStartMatch:
      StartMatch();
      break;
    case GameEventType::PlayerDidGetEliminated:
    case GameEventType::PlayerDidWin:
    case GameEventType::DeathMatchOver:
      // The three endings share this path. The flag is cleared first, so the ending code started
      // below already sees the player as out. Of the calls here, only the one to CharacterManager
      // is told which ending it was.
      Config::isPlayerAlive = false;
      if (Gamification* game = Gamification::Instance()) game->StartCoroutine(game->PrepareEndingMatch());
      if (CharacterManager* manager = CharacterManager::Instance()) manager->PrepareEndingMatch(eventType);
      if (Bus()) {
        const Gamification* game = Gamification::Instance();
        // DesignEventName drops this action, since it lets only "Start" through for MatchActions.
        // The count therefore reaches the listeners of analyticsEvent but does not become a design
        // event here.
        Bus()->SendAnalyticsEvent(AnalyticsType::MatchActions, "UpgradeCount", "Count",
                                  game ? game->matchStats().upgradeCount : 0);
      }
      break;
    case GameEventType::UpdateEnvironment:
      if (const Gamification* game = Gamification::Instance())
        StartCoroutine(LoadEnvironment(game->selectedEnvironmentIndex()));
      break;
    case GameEventType::TutorialComplete:
      // The check keeps cohorts that are already assigned; the defaults are only for a player who
      // finishes the tutorial without them.
      if (!Config::didSetCohorts) Config::AssignDefaultCohorts();
      break;
    case GameEventType::CheckRemoteConfig:
      Utilities::DevLog(std::string("Config.didSetCohorts :  ") + (Config::didSetCohorts ? "True" : "False") +
                        "\nConfig.kovaRemoteConfigReady :  " + (Config::kovaRemoteConfigReady ? "True" : "False") +
                        "\nConfig.plenRemoteConfigReady :  " + (Config::plenRemoteConfigReady ? "True" : "False"));
      // Each source raises the check when it delivers; the second one applies both.
      if (Config::kovaRemoteConfigReady && Config::plenRemoteConfigReady && remoteConfig) remoteConfig->ApplyConfigs();
      break;
    default:
      break;
  }
}

void Engine::StartMatch() {
  Gamification* game = Gamification::Instance();
  if (!game) return;
  game->setMatchStartTime(platform::Time::time());
  // Comes before the two analytics events below, which read matchCount() afterwards. A tutorial
  // match skips this step and reports the count as it stands.
  if (!Config::matchTutorialActive) game->CountStartedMatch();
  if (Bus()) {
    Bus()->SendEvent(UIRefreshType::All);
    Bus()->SendAnalyticsEvent(AnalyticsType::MatchActions, "Start", "Match", game->matchCount());
  }
  Analytics::SendStartProgressionEvent(game->league());
  Analytics::SendNexaGameEvent("Match", "Match", "Start", game->matchCount());
  if (Config::matchTutorialActive) {
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->StartStep(1);
    if (uiController && uiController->miniMap) uiController->miniMap->SetActive(false);
  }
}

void Engine::AdRewardEventHandler(RewardVideoType type) { RewardEventHandler(type, false); }

// A ticket spent grants exactly what the video would have.
void Engine::TicketRewardEventHandler(RewardVideoType type) { RewardEventHandler(type, false); }

void Engine::RewardEventHandler(RewardVideoType rewardVideoType, bool /*isTicketReward*/) {
  // Each reward goes to the part of the game that owns it. Parts the game does not have
  // yet are named in the log, so a reward that reaches none is never silent.
  auto noTarget = [rewardVideoType](const char* target) {
    platform::Log::Warning("reward ", RewardVideoTypeName(rewardVideoType), ": no ", target, " in the game yet");
  };
  MergeManager* board = uiController ? uiController->mergeBoard() : nullptr;
  // There is no default case, so a compiler with switch warnings on can point out a reward type
  // that is added without a case here.
  switch (rewardVideoType) {
    case RewardVideoType::None:
      break;
    case RewardVideoType::GoldMultiplier:
    case RewardVideoType::GemMultiplier:
      if (PopUp* end = uiController ? uiController->popUp(PopUpType::End) : nullptr)
        end->ShallAwardPlayer(rewardVideoType);
      else
        noTarget("end pop-up to award the multiplied earning");
      break;
    case RewardVideoType::CardPurchase:
      if (AwardChest* chest = board ? board->awardChest : nullptr)
        chest->Show();
      else
        noTarget("card award chest");
      break;
    case RewardVideoType::AchievementClaim:
      // A false result means no item took the claim. That is reported in its own words, since
      // noTarget speaks of a part the game lacks.
      if (!ClaimRewardedAchievement(uiController.get()))
        platform::Log::Warning("reward AchievementClaim: no achievement item waits for it");
      break;
    case RewardVideoType::DailyRewardClaim:
      if (PopUp* claim = uiController ? uiController->popUp(PopUpType::DailyRewardClaim) : nullptr)
        claim->ClaimDailyReward(true);
      else
        noTarget("daily-reward pop-up");
      break;
    // The board does the unlocking when there is one. Without it the slot is unlocked directly on
    // Gamification, so this reward does not depend on the merge UI being present.
    case RewardVideoType::MergeSlotUnlock:
      if (board)
        board->UnlockFirstLockedSlot();
      else if (Gamification* game = Gamification::Instance())
        game->UnlockFirstLockedSlot();
      break;
    case RewardVideoType::ClaimSpecialOffer:
      if (PopUp* offer = uiController ? uiController->popUp(PopUpType::SpecialOffer) : nullptr)
        offer->ClaimSpecialOffer();
      else
        noTarget("special-offer pop-up");
      break;
    case RewardVideoType::AutoMergePurchase:
      if (AutoMerge* control = board ? board->autoMergeBtn : nullptr) {
        if (const Gamification* game = Gamification::Instance())
          control->AwardCredit(game->gameSettings().autoMergeRVAward);
      } else {
        noTarget("auto-merge button to credit");
      }
      break;
  }
}

std::optional<std::string> Engine::DesignEventName(AnalyticsType type, const std::string& eventAction,
                                                   const std::string& eventLabel, int eventValue) {
  // MergeActions and MatchActions work as allow lists, Achievement as a deny list. A new merge
  // action is dropped until it is named here, while a new achievement action passes at once. Types
  // not mentioned pass with whatever action they carry.
  const bool dropped =
      type == AnalyticsType::None || type == AnalyticsType::UIActions ||
      (type == AnalyticsType::MergeActions && eventAction != "PlayerStartLevelUpgrade" && eventAction != "SlotUnlocked") ||
      (type == AnalyticsType::MatchActions && eventAction != "Start") ||
      (type == AnalyticsType::Achievement && eventAction == "Completed");
  if (dropped) return std::nullopt;
  std::string name = std::string(AnalyticsTypeName(type)) + ":" + eventAction;
  if (!eventLabel.empty()) name += ":" + eventLabel;
  // Zero and negative values add no suffix. Others are padded to at least three digits: label
  // "Match" with value 7 ends the name in ":Match-007", and 1234 gives "-1234".
  if (eventValue > 0) {
    // Sixteen characters hold the ten digits of the largest 32-bit int and the terminator.
    char value[16];
    std::snprintf(value, sizeof value, "%03d", eventValue);
    name += std::string("-") + value;
  }
  return name;
}

void Engine::AnalyticsEventHandler(AnalyticsType type, const std::string& eventAction, const std::string& eventLabel,
                                   int eventValue) {
  // An empty result means the event was filtered out, and nothing is sent.
  if (auto name = DesignEventName(type, eventAction, eventLabel, eventValue)) Analytics::SendDesignEvent(*name);
}

platform::Routine Engine::LoadEnvironment(int index) {
  // An environment the game does not have changes nothing: the current one stays, and
  // no loading alert is left waiting for a load that never comes.
  if (index < 0 || index >= static_cast<int>(environmentTemplates.size())) {
    platform::Log::Warning("no arena environment ", index);
    co_return;
  }
  platform::GameObject* alertBox = uiController ? uiController->alertBox : nullptr;
  if (alertBox) {
    // Over the shop the selection was made in.
    alertBox->transform().SetAsLastSibling();
    if (uiController->alertBoxTxt) uiController->alertBoxTxt->setText(kLoadingEnvironmentAlert);
    alertBox->SetActive(true);
  }
  if (environment) platform::Destroy(*environment);
  // The new environment becomes a sibling of this Engine's object. glm takes w first, so this
  // quaternion means no rotation.
  platform::GameObject& created = environmentTemplates[static_cast<std::size_t>(index)].Instantiate(
      glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform().parent());
  created.transform().setPosition(glm::vec3(0.0f));
  environment = &created;
  // The ring sizes the new ground at once; the old one goes at the end of the frame.
  if (auto* ring = platform::FrameLoop::Current().scene().FindObjectOfType<BattleRoyale>()) {
    // The search stays under the new environment, because the old one is still in the scene until
    // the frame ends and could offer a child of the same name.
    platform::Transform* ground = created.transform().Find("GroundMainCollider");
    ring->ground = ground ? &ground->gameObject() : nullptr;
    ring->FitGround();
  }
  if (PopUp* shop = uiController ? uiController->popUp(PopUpType::EnvironmentShop) : nullptr)
    shop->RefreshEnvironmentShop();
  // The box stays long enough to be read before it goes.
  if (alertBox) {
    // The swap is complete by now, so the 0.6 seconds hold back only the hiding of the box.
    // Without a box the coroutine ends with no wait.
    co_await platform::WaitForSeconds(kLoadingAlertSeconds);
    alertBox->SetActive(false);
  }
}

platform::Routine Engine::ReloadScene() {
  // OnApplicationFocus sends the tap blocker and the alert before it starts this coroutine, so the
  // two seconds give the player time to read why the scene is about to go.
  co_await platform::WaitForSeconds(2.0f);
  platform::FrameLoop::Current().ReloadScene();
}

void Engine::OnApplicationFocus(bool hasFocus) {
  // Only an absence during an active match counts, and it must be longer than the limit: leaving
  // at second 100 and returning at 105 is allowed, returning at 106 reloads the scene.
  if (isPaused && hasFocus && Config::isMatchActive() && Utilities::TimeInSeconds() - pauseTime > kKickOutSeconds) {
    if (Bus()) {
      Bus()->SendEvent(GameEventType::ActivateTapBlocker);
      Bus()->SendAlertEvent(kKickOutAlert);
    }
    StartCoroutine(ReloadScene());
  } else if (!hasFocus && !isPaused) {
    // Taken only on the change from focused to unfocused, so a repeated loss of focus does not
    // restart the measured absence.
    pauseTime = Utilities::TimeInSeconds();
  }
  // Set last, because both branches above need the state from before this call.
  isPaused = !hasFocus;
}

}  // namespace Quillon

/*
 * Drives the guided match from step to step. StartStep announces a step, StepCompleteHandler
 * closes it and starts a routine, and that routine waits behind the tap blocker before opening the
 * next step and asking for its opponent. currentStep and the completedSteps_ bits together keep a
 * repeated report from advancing the match twice. The last step has no successor: it stops the
 * opponent and sets isTutorialComplete.
 */
#include "game/tutorial/TutorialManager.h"

#include <algorithm>

#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/config/Config.h"
#include "game/config/TuningData.h"
#include "game/core/EventManager.h"
#include "game/core/Gamification.h"
#include "game/services/Analytics.h"
#include "game/tutorial/TutorialBar.h"
#include "platform/core/Log.h"
#include "platform/math/FlatPlane.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"

namespace Quillon {

namespace {

// Passed to BetweenSteps to say which opponent, if any, the next step needs.
enum : int { kNoEnemy = 0, kWeakerEnemy = 1, kStrongerEnemy = 2 };

// The cheer that closes each step.
const char* const kCheers[TutorialManager::kStepCount] = {"AWESOME!", "PERFECT!", "AMAZING!", "TUTORIAL COMPLETE!"};

Player* ScenePlayer() {
  CharacterManager* manager = CharacterManager::Instance();
  return manager ? manager->player : nullptr;
}

void SendStepEvents(const char* action, int step, const std::string& eventAction) {
  if (EventManager* bus = Bus()) bus->SendAnalyticsEvent(AnalyticsType::Tutorial, action, eventAction, 0);
  Analytics::SendNexaGameEvent("Match", "Tutorial", action, step);
}

}  // namespace

void TutorialManager::Awake() {
  if (!Config::matchTutorialActive) {
    // A returning player: the guided match is behind them for good.
    gameObject().SetActive(false);
    platform::Destroy(gameObject());
    return;
  }
  if (!ClaimInstance()) return;
  const TutorialTexts& texts = TuningData::Current().tutorial;
  titles = texts.titles;
  details = texts.details;
  eventActions = texts.eventActions;
}

float TutorialManager::stepRadiusLimit() const {
  const Gamification* game = Gamification::Instance();
  if (!game || currentStep < 1) return 0;
  const std::vector<float>& limits = game->gameSettings().tutorialPlayerRadiusLimits;
  if (limits.empty()) return 0;
  // A list shorter than the steps lends its last entry to the rest: with two limits, steps 2, 3
  // and 4 share the second.
  return limits[std::min<std::size_t>(static_cast<std::size_t>(currentStep - 1), limits.size() - 1)];
}

const std::string& TutorialManager::StepText(const std::vector<std::string>& texts, int step) const {
  // Static because a reference to it is returned and has to outlive the call.
  static const std::string kNone;
  return step >= 1 && step <= static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(step - 1)] : kNone;
}

bool TutorialManager::isStepCompleted(int step) const {
  // Step 3 is bit 2, so a mask of 5 means that steps 1 and 3 are done.
  return step >= 1 && step <= kStepCount && (completedSteps_ & (1 << (step - 1))) != 0;
}

void TutorialManager::StartStep(int step) {
  if (step < 1 || step > kStepCount) {
    platform::Log::Warning("tutorial: there is no step ", step);
    return;
  }
  // Set before the events go out, so that anyone handling them already finds the new step.
  currentStep = step;
  if (EventManager* bus = Bus()) bus->SendTutorialAlertEvent(StepText(titles, step), StepText(details, step));
  SendStepEvents("Start", step, StepText(eventActions, step));
  const Gamification* game = Gamification::Instance();
  if (bar && game && game->tutorialBarEnabled()) {
    // The bar is switched on with the first step alone, before SetStep gives it a title.
    if (step == 1) bar->gameObject().SetActive(true);
    bar->SetStep(step, StepText(titles, step));
  }
}

void TutorialManager::ButtonHandler() {
  if (!currentEnemy) return;
  if (currentStep == 2) currentEnemy->speedMultiplier = 0;
  if (currentStep == 4) currentEnemy->speedMultiplier = 1;
}

void TutorialManager::StepCompleteHandler(int step) {
  if (step < 1 || step > kStepCount) return;
  // A goal reached again (a second piece eaten at level 3, say) must not open the next
  // step twice; only the last step repeats its common part.
  if (step < kStepCount && (step != currentStep || isStepCompleted(step))) return;
  EventManager* bus = Bus();
  switch (step) {
    case 1:
      StartCoroutine(KillEnemyStep());
      break;
    case 2:
      StartCoroutine(CollectPiecesStep());
      break;
    case 3:
      StartCoroutine(EscapeEnemyStep());
      break;
    default:
      // A repeat of step 4 skips this block, so the opponent is halted once.
      if (isTutorialComplete) break;
      isTutorialComplete = true;
      if (currentEnemy) {
        currentEnemy->speedMultiplier = 0;
        currentEnemy->Stop();
        currentEnemy->setState(CharacterState::Idle);
      }
      break;
  }
  // Steps 1 to 3 cheer on the way into their routine; the last one only once.
  if (bus && (step < kStepCount || !isStepCompleted(step)))
    bus->SendMatchAlertEvent(kCheers[step - 1], MatchAlertColor::Purple, 0);
  // Marked after the cheer, whose condition for the last step reads this bit. For steps 1 to 3
  // currentStep does not move until the routine's wait is over, so during those two seconds it is
  // this bit that turns repeats away.
  completedSteps_ |= 1 << (step - 1);

  if (Player* player = ScenePlayer()) player->Stop();
  SendStepEvents("Complete", step, StepText(eventActions, step));
  const Gamification* game = Gamification::Instance();
  if (bar && game && game->tutorialBarEnabled()) bar->CompleteStep(step);
}

// Needs calls over time, since one distance is not enough. At 10 units (100 squared) the answer is
// false, at 7 (49) the approach is noted, and at 9 (81) afterwards it is true. Exactly 8 units
// still counts as close.
bool TutorialManager::HasEscaped(const glm::vec3& playerPos) {
  if (currentStep != kStepCount || !currentEnemy) return false;
  const float sqrDistance = platform::flat::SqrDistance(playerPos, currentEnemy->transform().position());
  if (sqrDistance <= kEscapeSqrDistance) {
    chaserCameClose_ = true;
    return false;
  }
  return chaserCameClose_;
}

platform::Routine TutorialManager::KillEnemyStep() { return BetweenSteps(2, kWeakerEnemy); }
platform::Routine TutorialManager::CollectPiecesStep() { return BetweenSteps(3, kNoEnemy); }
platform::Routine TutorialManager::EscapeEnemyStep() { return BetweenSteps(4, kStrongerEnemy); }

platform::Routine TutorialManager::BetweenSteps(int nextStep, int enemy) {
  // Clears a press still held from the finished step, so it is not carried into the pause.
  Config::isPointerDown = false;
  if (EventManager* bus = Bus()) bus->SendEvent(GameEventType::ActivateTapBlocker);
  co_await platform::WaitForSeconds(kRoutineSeconds);
  // The guided match may have ended meanwhile (skipped, or the player was stomped).
  if (Config::matchTutorialActive && Config::isPlayerAlive) {
    // The step opens before its opponent is requested, so currentStep is already the new one when
    // the enemy is made.
    StartStep(nextStep);
    if (enemy != kNoEnemy)
      if (CharacterManager* manager = CharacterManager::Instance())
        manager->CreateMatchTutorialEnemy(enemy == kWeakerEnemy);
  }
  // Sent outside the condition: the blocker raised above has to go even when the match ended
  // during the wait.
  if (EventManager* bus = Bus()) bus->SendEvent(GameEventType::DeactivateTapBlocker);
}

}  // namespace Quillon

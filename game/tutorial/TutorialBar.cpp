/*
 * Shows the guided match's progress as a bar that grows by an equal share for each completed step.
 * CompleteStep animates the share, and when the fill ends PayStep sends the step's gold through
 * the earning collector and hides its divider. The collector reports back through
 * DidCompleteCollection, which closes the bar after the last step. SkipHandler ends the tutorial
 * early.
 */
#include "game/tutorial/TutorialBar.h"

#include "game/arena/GridCellDetector.h"
#include "game/arena/Player.h"
#include "game/arena/CharacterManager.h"
#include "game/config/Config.h"
#include "game/core/EventManager.h"
#include "game/merge/Economy.h"
#include "game/services/Analytics.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/EarningCollector.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Quillon {

namespace {
constexpr float kStepShare = 1.0f / TutorialManager::kStepCount;
}  // namespace

void TutorialBar::OnEnable() {
  // Being the collector's listener is what brings DidCompleteCollection here; without it the bar
  // would stay open after the last step.
  if (earningCollector) earningCollector->listener = this;
  SetFill(0);
  MakeRoom(true);
}

void TutorialBar::OnDisable() {
  fillTween_.Kill();
  MakeRoom(false);
}

// Shifts the neighbour relative to where it stands. With a roomHeight of 100 it goes from y 0 to
// -100 and later back to 0; roomMade_ keeps a repeated call from shifting it twice.
void TutorialBar::MakeRoom(bool shown) {
  if (!makesRoom || shown == roomMade_) return;
  roomMade_ = shown;
  const glm::vec2 at = makesRoom->anchoredPosition();
  makesRoom->setAnchoredPosition({at.x, at.y + (shown ? -roomHeight : roomHeight)});
}

// The bar's x scale is the fill itself, 0 for empty and 1 for full, so there is no second value to
// keep in step.
float TutorialBar::fill() const { return stepBar ? stepBar->transform().localScale().x : 0.0f; }

void TutorialBar::SetFill(float value) {
  if (!stepBar) return;
  glm::vec3 scale = stepBar->transform().localScale();
  scale.x = value;
  stepBar->transform().setLocalScale(scale);
}

void TutorialBar::SetStep(int step, const std::string& title) {
  currentStep = step;
  if (titleTxt) titleTxt->setText(title);
}

void TutorialBar::CompleteStep(int step) {
  lastCompletedStep = step;
  // Nothing is left to skip while the last step's gold arrives.
  if (step >= static_cast<int>(dividers.size()) && skipButton) skipButton->SetActive(false);
  // A fill still running ends where it is; the new one starts from its step's mark.
  fillTween_.Kill();
  // Steps count from 1: step 1 fills from 0 to one share, step 3 from two shares to three.
  const float from = static_cast<float>(step - 1) * kStepShare, to = static_cast<float>(step) * kStepShare;
  SetFill(from);
  fillTween_ = platform::Tween::Value(from, to, kFillSeconds, [this](float value) { SetFill(value); })
                   .SetLink(gameObject())
                   .OnComplete([this, step] { PayStep(step); });
}

// Step 1 belongs to dividers[0]. A step outside the list still pays its gold, but without a
// starting point and with no divider to hide.
void TutorialBar::PayStep(int step) {
  platform::RectTransform* divider =
      step >= 1 && step <= static_cast<int>(dividers.size()) ? dividers[static_cast<std::size_t>(step - 1)] : nullptr;
  if (earningCollector) {
    const std::int64_t gold = Economy::settings().tutorialStepGoldAward;
    if (divider)
      earningCollector->Collect(gold, glm::vec2(divider->transform().position()));
    else
      earningCollector->Collect(gold);
  }
  if (divider) divider->gameObject().SetActive(false);
}

void TutorialBar::DidCompleteCollection() {
  if (lastCompletedStep == static_cast<int>(dividers.size())) gameObject().SetActive(false);
}

void TutorialBar::SkipHandler() {
  if (!Config::matchTutorialActive) return;  // the guided match has ended already
  // The detector is switched off only if manager, player and detector all exist; the skip goes
  // ahead either way.
  if (CharacterManager* manager = CharacterManager::Instance(); manager && manager->player)
    if (GridCellDetector* detector = manager->player->detector) detector->setIsEnabled(false);
  EventManager* bus = Bus();
  if (bus) bus->SendEvent(GameEventType::DidCompleteTutorial);
  gameObject().SetActive(false);
  // Reported with currentStep, the step SetStep last showed, and not with the last completed one.
  if (bus) {
    bus->SendAnalyticsEvent(AnalyticsType::UIActions, "SkipTutorialBtn", "", 0);
    bus->SendAnalyticsEvent(AnalyticsType::Tutorial, "Skip", "Step", currentStep);
  }
  Analytics::SendNexaGameEvent("Match", "Tutorial", "Skip", currentStep);
}

}  // namespace Quillon

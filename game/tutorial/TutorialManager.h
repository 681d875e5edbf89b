#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

namespace Quillon {

class Enemy;
class TutorialBar;

// The guided first match: four steps — eat up to level 2, stomp a smaller rival, eat its
// pieces up to level 3, escape a bigger one — each opened by a message box, played inside
// a circle around the arena's centre and closed by a cheer and a two-second pause behind
// the tap blocker. It lives only while the guided match is on at scene start; the scene
// driver opens step 1 and the player, the game state and the character manager report
// what completes a step.
class TutorialManager : public platform::Component, public platform::Singleton<TutorialManager> {
 public:
  static constexpr int kStepCount = 4;
  static constexpr float kRoutineSeconds = 2;
  // Step 4 is won this far from the chaser (squared, in the ground plane).
  static constexpr float kEscapeSqrDistance = 64;

  TutorialBar* bar = nullptr;
  Enemy* currentEnemy = nullptr;  // the step's opponent, set by the character manager
  int currentStep = 0;            // 1 … 4 once the guided match has begun
  // One per step, read from the shipped tutorial texts at creation.
  std::vector<std::string> titles, details, eventActions;
  bool isTutorialComplete = false;

  void Awake() override;

  // The squared distance from the centre the player may not reach in this step.
  float stepRadiusLimit() const;

  void StartStep(int step);
  // A step's goal reached. Steps 1 to 3 complete once each; a repeat of step 4 only
  // repeats its common part.
  void StepCompleteHandler(int step);
  // The message box was closed: step 2's runaway keeps waiting, step 4's chaser sets off.
  void ButtonHandler();

  // Step 4 is won by getting away: once the chaser has come within the escape distance,
  // being farther than it again. (It starts well beyond that distance, so the distance
  // alone would end the step before the chase begins.)
  bool HasEscaped(const glm::vec3& playerPos);

  // The routines between steps.
  platform::Routine KillEnemyStep();
  platform::Routine CollectPiecesStep();
  platform::Routine EscapeEnemyStep();

  bool isStepCompleted(int step) const;

 private:
  platform::Routine BetweenSteps(int nextStep, int enemy);
  const std::string& StepText(const std::vector<std::string>& texts, int step) const;

  int completedSteps_ = 0;  // bit i − 1 set once step i completed
  bool chaserCameClose_ = false;
};

}  // namespace Quillon
